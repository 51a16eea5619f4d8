/*
 * Stores the login fields, checks them and passes a valid pair to the view model; the setters
 * signal only real changes, which keeps two-way bindings from looping.
 */
#include "screens/signin/login_form.h"

#include "screens/signin/auth_validators.h"
#include "view_model/signin/auth_view_model.h"

void LoginForm::setEmail(const QString &email)
{
    if (m_email != email) {
        m_email = email;
        Q_EMIT emailChanged();
    }
}

void LoginForm::setPassword(const QString &password)
{
    if (m_password != password) {
        m_password = password;
        Q_EMIT passwordChanged();
    }
}

bool LoginForm::validate()
{
    m_emailError = AuthValidators::loginEmail(m_email);
    m_passwordError = AuthValidators::loginPassword(m_password);
    Q_EMIT errorsChanged();
    return m_emailError.isEmpty() && m_passwordError.isEmpty();
}

bool LoginForm::submit(AuthViewModel *auth, QObject *page)
{
    // Validation comes last, so a press while busy leaves the shown messages alone.
    if (!auth || busy() || !validate())
        return false;
    track(auth->signIn(m_email, m_password, page));
    return true;
}
