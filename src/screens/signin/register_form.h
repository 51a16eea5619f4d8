#pragma once

#include "screens/signin/sign_in_form.h"
#include "view_model/signin/auth_view_model.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The registration page's input: five fields, their messages after a submit, the
// password rules shown as hints, and the optional profile photo (kept as a JPEG copy
// of what the user picked, in a folder that goes with the page).
class RegisterForm : public SignInForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY fieldsChanged)

    Q_PROPERTY(QString fullNameError READ fullNameError NOTIFY errorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)

    Q_PROPERTY(bool showHints READ showHints NOTIFY passwordChanged)
    Q_PROPERTY(bool hasMinLength READ hasMinLength NOTIFY passwordChanged)
    Q_PROPERTY(bool hasLetter READ hasLetter NOTIFY passwordChanged)
    Q_PROPERTY(bool hasDigit READ hasDigit NOTIFY passwordChanged)
    Q_PROPERTY(bool hasSpecial READ hasSpecial NOTIFY passwordChanged)

    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
    Q_PROPERTY(QUrl photoUrl READ photoUrl NOTIFY photoChanged)
    Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)

public:
    explicit RegisterForm(QObject *parent = nullptr);

    [[nodiscard]] QString password() const { return m_password; }
    void setPassword(const QString &password);

    [[nodiscard]] QString fullNameError() const { return m_errors[FullName]; }
    [[nodiscard]] QString emailError() const { return m_errors[Email]; }
    [[nodiscard]] QString phoneError() const { return m_errors[Phone]; }
    [[nodiscard]] QString passwordError() const { return m_errors[Password]; }
    [[nodiscard]] QString confirmationError() const { return m_errors[Confirmation]; }

    // True from the first typed password character on, for the life of the page.
    [[nodiscard]] bool showHints() const { return m_showHints; }
    [[nodiscard]] bool hasMinLength() const;
    [[nodiscard]] bool hasLetter() const;
    [[nodiscard]] bool hasDigit() const;
    [[nodiscard]] bool hasSpecial() const;

    [[nodiscard]] bool hasPhoto() const { return !m_photoPath.isEmpty(); }
    [[nodiscard]] QString photoPath() const { return m_photoPath; }
    [[nodiscard]] QUrl photoUrl() const;
    [[nodiscard]] static bool cameraAvailable();

    // Takes a picture the user picked or shot; a file that is no picture changes nothing.
    // Gives whether the photo was taken.
    Q_INVOKABLE bool usePhoto(const QUrl &picked);
    Q_INVOKABLE void removePhoto();
    // Where a camera shot is written before it is taken as the photo.
    Q_INVOKABLE [[nodiscard]] QString cameraShotPath() const;

    Q_INVOKABLE bool validate();
    // Validates and, when every field passes, starts the registration.
    Q_INVOKABLE bool submit(AuthViewModel *auth, QObject *page);

Q_SIGNALS:
    void fieldsChanged();
    void passwordChanged();
    void errorsChanged();
    void photoChanged();

private:
    enum Field { FullName, Email, Phone, Password, Confirmation, FieldCount };

    QString m_fullName;
    QString m_email;
    QString m_phone;
    QString m_password;
    QString m_confirmation;
    QString m_errors[FieldCount];
    bool m_showHints = false;
    QString m_photoPath;
    int m_photoSerial = 0;
    QTemporaryDir m_photoDir;
};
