/*
 * Backs a form that adds a user or, once a user is set, edits that one; the same submit path
 * serves both. pickPhoto and closed keep m_image in step with the photo the view model holds.
 * submit checks the trimmed values and starts run, which hands them to the view model, awaits the
 * request, and on success asks for the sheet to close after a pause. isSubmitting stays true from
 * the start of run to its end, which keeps a second submit out.
 */
#include "screens/users/user_form_sheet_state.h"

#include "data/timings.h"
#include "utils/pause.h"
#include "view_model/users/user_presentation.h"

UserFormSheetState::UserFormSheetState(QObject *parent)
    : UserSheetState(parent)
{
    // The photo falls back on the user's own picture, so a change of user must refresh photoUrl
    // too.
    connect(this, &UserSheetState::userChanged, this, &UserFormSheetState::photoChanged);
}

QString UserFormSheetState::initialName() const
{
    return userRecord() ? userRecord()->fullName.value_or(QString()) : QString();
}

QString UserFormSheetState::initialEmail() const
{
    return userRecord() ? userRecord()->email.value_or(QString()) : QString();
}

QString UserFormSheetState::initialPhone() const
{
    return userRecord() ? userRecord()->phone.value_or(QString()) : QString();
}

QUrl UserFormSheetState::photoUrl() const
{
    // A picked file wins over the stored picture; with neither, the empty URL stands for the icon.
    if (m_image)
        return QUrl::fromLocalFile(*m_image);
    if (userRecord()) {
        const QString current = UserPresentation::avatarUrl(*userRecord());
        if (!current.isEmpty())
            return QUrl(current);
    }
    return {};
}

bool UserFormSheetState::pickPhoto(const QUrl &picked)
{
    if (editing() || !m_viewModel)
        return false;
    const bool taken = m_viewModel->pickImage(picked);
    // After a pick that did not take, the photo is whatever the view model already held.
    m_image = m_viewModel->image();
    // Sent after a refused pick as well, because m_image may have changed to what the view model
    // holds.
    Q_EMIT photoChanged();
    return taken;
}

void UserFormSheetState::setSubmitting(bool submitting)
{
    if (m_isSubmitting == submitting)
        return;
    m_isSubmitting = submitting;
    Q_EMIT isSubmittingChanged();
}

bool UserFormSheetState::submit(const QString &name, const QString &email, const QString &phone,
                                const QString &password)
{
    if (m_isSubmitting || !m_viewModel)
        return false;
    const QString trimmedName = name.trimmed();
    const QString trimmedEmail = email.trimmed();
    const QString trimmedPhone = phone.trimmed();
    if (trimmedName.isEmpty() || trimmedEmail.isEmpty() || trimmedPhone.isEmpty())
        return false;
    if (!editing() && password.trimmed().isEmpty())
        return false;
    // The blank check above trims, but the password itself is sent untrimmed: " abc " goes with
    // its spaces. In edit mode it stays unset, whatever was typed.
    std::optional<QString> typed;
    if (!editing() && !password.isEmpty())
        typed = password;
    run(trimmedName, trimmedEmail, trimmedPhone, std::move(typed));
    return true;
}

// The texts are taken by value because the coroutine outlives the call that passed them.
QCoro::Task<> UserFormSheetState::run(QString name, QString email, QString phone, std::optional<QString> password)
{
    QPointer<UserFormSheetState> self(this);
    QPointer<ManageUserViewModel> viewModel(m_viewModel);
    setSubmitting(true);
    // addUser gets just the context, so the typed values must reach the view model before the
    // request.
    viewModel->setFields(std::move(password), name, email, phone, m_image);
    bool done = false;
    if (const std::optional<UserModel> user = userRecord())
        done = co_await viewModel->editUser(m_context, *user);
    else
        done = co_await viewModel->addUser(m_context);
    // The sheet may be destroyed during an await; no member may be touched until this check has
    // passed.
    if (!self)
        co_return;
    // A refused change leaves the sheet as it was, everything typed and picked, to be
    // corrected and sent again; the banner says why.
    if (done) {
        co_await pauseFor(Timings::current().userFormClose);
        if (!self)
            co_return;
        Q_EMIT closeRequested();
    }
    // Cleared before finished goes out, so a handler of that signal can already submit again.
    setSubmitting(false);
    Q_EMIT finished(done);
}

void UserFormSheetState::closed()
{
    // The typed values go with the sheet; so does its photo.
    if (m_viewModel && m_image && m_viewModel->image() == m_image)
        m_viewModel->discardImage();
    m_image.reset();
}
