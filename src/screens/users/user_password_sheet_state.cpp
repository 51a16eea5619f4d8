/*
 * Holds the two typed texts of a password change, derives the live rules from them and sends the
 * new password. submit reveals the rules and starts run, which waits briefly, sends, waits again
 * and then asks for the sheet to close. m_submitting covers that whole run, while busy is raised
 * only once the request is about to go. dismissed can arrive during any of the waits, so run looks
 * at it again after them.
 */
#include "screens/users/user_password_sheet_state.h"

#include "data/json.h"
#include "data/timings.h"
#include "screens/users/password_rules.h"
#include "utils/pause.h"

namespace {

// The change's body, built outside the coroutine: GCC 12 mishandles braced lists inside one.
Json passwordBody(const std::optional<UserModel> &user, const QString &password)
{
    // A missing user or id becomes a JSON null, so the key is present either way; both branches
    // are spelled as Json to share one type.
    return Json{{"user_id", user && user->id ? Json(*user->id) : Json(nullptr)},
                {"new_password", JsonText::toStd(password)}};
}

} // namespace

UserPasswordSheetState::UserPasswordSheetState(QObject *parent)
    : UserSheetState(parent)
{
}

UserPasswordSheetState::~UserPasswordSheetState()
{
    m_password.fill(QChar(u'\0'));
    m_confirmation.fill(QChar(u'\0'));
}

void UserPasswordSheetState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    // Emptying the field later does not undo this, so the rules stay in view.
    if (!password.isEmpty() && !m_touched) {
        m_touched = true;
        Q_EMIT touchedChanged();
    }
    // One signal serves both texts and the rules, which are computed afresh at each read.
    Q_EMIT textChanged();
}

void UserPasswordSheetState::setConfirmation(const QString &confirmation)
{
    if (m_confirmation == confirmation)
        return;
    m_confirmation = confirmation;
    Q_EMIT textChanged();
}

bool UserPasswordSheetState::hasMinLength() const { return PasswordRules::hasMinLength(m_password); }
bool UserPasswordSheetState::hasUppercase() const { return PasswordRules::hasUppercase(m_password); }
bool UserPasswordSheetState::hasLowercase() const { return PasswordRules::hasLowercase(m_password); }
bool UserPasswordSheetState::hasDigit() const { return PasswordRules::hasDigit(m_password); }
bool UserPasswordSheetState::hasSpecial() const { return PasswordRules::hasSpecial(m_password); }
bool UserPasswordSheetState::passwordsMatch() const { return PasswordRules::matches(m_password, m_confirmation); }
bool UserPasswordSheetState::allValid() const { return PasswordRules::allValid(m_password, m_confirmation); }

void UserPasswordSheetState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

bool UserPasswordSheetState::submit()
{
    // Done before the validity check, so a press on an empty form is refused but still shows what
    // is lacking.
    if (!m_touched) {
        m_touched = true;
        Q_EMIT touchedChanged();
    }
    if (!allValid() || m_submitting || m_dismissed)
        return false;
    run();
    return true;
}

void UserPasswordSheetState::dismissed()
{
    // Nothing sets this back, so after a dismissal this object starts no further submit.
    m_dismissed = true;
}

QCoro::Task<> UserPasswordSheetState::run()
{
    // run can also be called directly, so it repeats the conditions of submit.
    if (!allValid() || m_submitting || m_dismissed)
        co_return;
    m_submitting = true;
    QPointer<UserPasswordSheetState> self(this);
    Q_EMIT focusReleaseRequested();
    co_await pauseFor(Timings::current().passwordBeforeSend);
    if (!self)
        co_return;
    // Dismissed during the first pause, or the view model is gone: nothing is sent, but finished
    // still reports the end of the started submit.
    if (m_dismissed || !m_viewModel) {
        m_submitting = false;
        Q_EMIT finished(false);
        co_return;
    }
    setBusy(true);
    const bool done = co_await m_viewModel->changeUserPassword(m_context, passwordBody(userRecord(), m_password));
    if (!self)
        co_return;
    // This pause follows a refusal too, so busy lasts through it whatever the outcome.
    co_await pauseFor(Timings::current().passwordClose);
    if (!self)
        co_return;
    // A refused password stays typed, to be corrected and sent again.
    if (!m_dismissed && done)
        Q_EMIT closeRequested();
    setBusy(false);
    m_submitting = false;
    Q_EMIT finished(done);
}
