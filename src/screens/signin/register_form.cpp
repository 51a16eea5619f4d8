/*
 * Gathers the registration input, checks it and starts the account request. The password is tested
 * live for the hints, while all five fields are checked together on submit and their messages kept
 * in an array indexed by field. A picked picture is compressed into the form's temporary folder,
 * and the path of that copy goes out with the request.
 */
#include "screens/signin/register_form.h"

#include "screens/signin/auth_validators.h"
#include "utils/image_compressor.h"
#include "view_model/signin/auth_view_model.h"

#include <QFile>
#include <QCameraDevice>
#include <QMediaDevices>

RegisterForm::RegisterForm(QObject *parent)
    : SignInForm(parent)
{
}

void RegisterForm::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    // Set before the signal because showHints is notified through passwordChanged; clearing the
    // field later leaves the hints on.
    if (!password.isEmpty())
        m_showHints = true;
    Q_EMIT passwordChanged();
}

bool RegisterForm::hasMinLength() const { return AuthValidators::hasMinLength(m_password); }
bool RegisterForm::hasLetter() const { return AuthValidators::hasLetter(m_password); }
bool RegisterForm::hasDigit() const { return AuthValidators::hasDigit(m_password); }
bool RegisterForm::hasSpecial() const { return AuthValidators::hasSpecial(m_password); }

QUrl RegisterForm::photoUrl() const
{
    return m_photoPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_photoPath);
}

bool RegisterForm::cameraAvailable()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

bool RegisterForm::usePhoto(const QUrl &picked)
{
    const QString source = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    if (source.isEmpty() || !m_photoDir.isValid())
        return false;
    // A new name for each photo, so that the preview does not show a cached earlier one.
    const QString target = m_photoDir.filePath(QStringLiteral("profile_%1.jpg").arg(++m_photoSerial));
    const std::optional<QString> written = ImageCompressor::compressToJpeg(source, target);
    if (!written)
        return false;
    // The old file goes only after the new one is written, so a failed pick keeps the earlier
    // photo.
    if (!m_photoPath.isEmpty())
        QFile::remove(m_photoPath);
    m_photoPath = *written;
    Q_EMIT photoChanged();
    return true;
}

void RegisterForm::removePhoto()
{
    if (m_photoPath.isEmpty())
        return;
    QFile::remove(m_photoPath);
    m_photoPath.clear();
    Q_EMIT photoChanged();
}

// A fixed name, unlike the numbered photos, so a new shot does not overwrite the photo in use.
QString RegisterForm::cameraShotPath() const
{
    return m_photoDir.filePath(QStringLiteral("camera_shot.jpg"));
}

bool RegisterForm::validate()
{
    m_errors[FullName] = AuthValidators::fullName(m_fullName);
    m_errors[Email] = AuthValidators::email(m_email);
    m_errors[Phone] = AuthValidators::phone(m_phone);
    m_errors[Password] = AuthValidators::password(m_password);
    m_errors[Confirmation] = AuthValidators::confirmation(m_confirmation, m_password);
    Q_EMIT errorsChanged();
    // Covers the whole array: a field added to the enum without a check above would stay empty and
    // count as passed.
    return std::all_of(std::begin(m_errors), std::end(m_errors), [](const QString &e) { return e.isEmpty(); });
}

bool RegisterForm::submit(AuthViewModel *auth, QObject *page)
{
    if (!auth || busy() || !validate())
        return false;
    // The password goes out untrimmed, exactly as it was compared with its confirmation.
    track(auth->createAccount(m_fullName.trimmed(), m_email.trimmed(), m_phone.trimmed(), m_password, m_photoPath,
                              page));
    return true;
}
