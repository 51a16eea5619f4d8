#include "view_model/users/user_form.h"

#include "utils/image_compressor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUsers)

namespace {

// Overwrites a password's characters before letting it go, so the text does not linger in
// the freed memory of a view model that lives as long as the application.
void wipe(std::optional<QString> &secret)
{
    if (secret)
        secret->fill(QChar(u'\0'));
    secret.reset();
}

} // namespace

UserForm::~UserForm()
{
    wipe(m_password);
    removeOwnCopy();
}

QUrl UserForm::imageUrl() const
{
    return m_image ? QUrl::fromLocalFile(*m_image) : QUrl();
}

bool UserForm::pickImage(const QUrl &picked)
{
    const QString source = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    if (source.isEmpty())
        return false;
    try {
        if (!m_photoDir)
            m_photoDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("ovik-users-XXXXXX")));
        if (!m_photoDir->isValid())
            throw std::runtime_error("no private folder for the photo");
        // Named by the time; two picks in one millisecond must not share a file.
        qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        const auto copyPath = [&] { return m_photoDir->filePath(QStringLiteral("compressed_%1.jpg").arg(stamp)); };
        while (QFileInfo::exists(copyPath()))
            ++stamp;
        const QString target = copyPath();
        const std::optional<QString> written = ImageCompressor::compressToJpeg(source, target);
        if (!written && !QFileInfo(source).isFile())
            throw std::runtime_error("the picked file cannot be read");
        removeOwnCopy();
        if (written) {
            m_image = *written;
            m_ownCopy = *written;
        } else {
            qCWarning(lcUsers) << "the picked photo could not be compressed; it goes as picked";
            m_image = source;
        }
    } catch (const std::exception &error) {
        qCWarning(lcUsers) << "photo not taken:" << error.what();
        return false;
    }
    m_notify();
    return true;
}

void UserForm::removeOwnCopy()
{
    if (!m_ownCopy)
        return;
    if (QFile::exists(*m_ownCopy) && !QFile::remove(*m_ownCopy))
        qCWarning(lcUsers) << "could not remove the photo copy";
    m_ownCopy.reset();
}

void UserForm::discardImage()
{
    if (!m_image && !m_ownCopy)
        return;
    removeOwnCopy();
    m_image.reset();
    m_notify();
}

void UserForm::setFields(std::optional<QString> password, std::optional<QString> name, std::optional<QString> email,
                         std::optional<QString> phone, std::optional<QString> image)
{
    wipe(m_password);
    m_password = std::move(password);
    m_name = std::move(name);
    m_email = std::move(email);
    m_phone = std::move(phone);
    if (m_image != image) {
        // A photo other than our copy replaces it; the copy is no longer needed.
        if (m_ownCopy && image != m_ownCopy)
            removeOwnCopy();
        m_image = std::move(image);
    }
    m_notify();
}

void UserForm::clear()
{
    m_name.reset();
    m_email.reset();
    m_phone.reset();
    wipe(m_password);
    removeOwnCopy();
    m_image.reset();
}

void UserForm::wipePassword()
{
    wipe(m_password);
}
