#pragma once

#include "screens/signin/sign_in_form.h"
#include "view_model/signin/auth_view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The login page's input: the two fields, their messages after a submit, and the
// submit itself, which checks the fields and hands them to the view model.
class LoginForm : public SignInForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)

public:
    using SignInForm::SignInForm;

    [[nodiscard]] QString email() const { return m_email; }
    void setEmail(const QString &email);
    [[nodiscard]] QString password() const { return m_password; }
    void setPassword(const QString &password);
    [[nodiscard]] QString emailError() const { return m_emailError; }
    [[nodiscard]] QString passwordError() const { return m_passwordError; }

    // Checks both fields; their messages stay until the next check.
    Q_INVOKABLE bool validate();
    // Validates and, when both fields pass, starts the login on the page's behalf.
    // Gives whether the login was started.
    Q_INVOKABLE bool submit(AuthViewModel *auth, QObject *page);

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void errorsChanged();

private:
    QString m_email;
    QString m_password;
    QString m_emailError;
    QString m_passwordError;
};
