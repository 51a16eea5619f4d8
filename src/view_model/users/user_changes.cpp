/*
 * Sends changes to users and refreshes the list after each accepted one. Adding and editing read
 * their values from the shared form and check them first; deleting, role changes and password
 * changes go through one common sender. Both routes meet in showAndReload, which shows the answer,
 * pauses and reloads the directory. The owner is notified before the request and again at the end,
 * unless this object was destroyed in between.
 */
#include "view_model/users/user_changes.h"

#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/pause.h"
#include "utils/utils.h"
#include "view_model/users/user_directory.h"
#include "view_model/users/user_form.h"

#include <algorithm>

namespace {

// An absent and an empty value count alike as missing, while a value of spaces alone counts as
// filled.
bool isFilled(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// Built outside the coroutines: GCC 12 mishandles braced lists inside them.
QString userUrl(qint64 id)
{
    return UrlBuilder::api({QStringLiteral("users"), QString::number(id)});
}

Json registrationFields(const QString &name, const QString &email, const QString &phone, const QString &password)
{
    return Json{{"full_name", JsonText::toStd(name)},
                {"email", JsonText::toStd(email)},
                {"phone", JsonText::toStd(phone)},
                {"password", JsonText::toStd(password)}};
}

Json profileBody(const QString &name, const QString &phone, const QString &email)
{
    return Json{{"full_name", JsonText::toStd(name)}, {"phone", JsonText::toStd(phone)}, {"email", JsonText::toStd(email)}};
}

// Takes the id as Json so that the caller picks its type: 7 gives {"user_id": 7}, the text "7"
// gives {"user_id": "7"}.
Json userIdBody(const Json &id)
{
    return Json{{"user_id", id}};
}

} // namespace

// The form and the directory are kept as references and must outlive this object. The notify
// function is called without a test, so it must not be empty.
UserChanges::UserChanges(UserForm &form, UserDirectory &directory, std::function<void()> notify, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_directory(directory)
    , m_notify(std::move(notify))
{
}

// Local checks come before anything is sent, and each failed one wipes the typed password. The
// result tells whether the backend accepted the user, not whether the reload worked.
QCoro::Task<bool> UserChanges::addUser(QObject *contextObject)
{
    QPointer<UserChanges> self(this);
    QPointer<QObject> context(contextObject);
    if (!isFilled(m_form.name()) || !isFilled(m_form.email()) || !isFilled(m_form.phone())
        || !isFilled(m_form.password())) {
        m_form.wipePassword();
        Utils::showErrorBanner(QStringLiteral("Full Name, Email, Phone, and Password are required"), context);
        co_return false;
    }
    // Both sides are lowered, so "Ann" matches "ann". Only users already loaded are compared: an
    // address on a page not yet fetched passes this check and goes on to the request.
    const QString email = m_form.email()->toLower();
    const QList<UserModel> &loaded = m_directory.users();
    const bool duplicate = std::any_of(loaded.cbegin(), loaded.cend(), [&](const UserModel &user) {
        return user.email && user.email->toLower() == email;
    });
    if (duplicate) {
        m_form.wipePassword();
        Utils::showErrorBanner(QStringLiteral("Email already exists"), context);
        co_return false;
    }
    m_notify();
    // The order matters: the password is copied into the request fields before the form's own is
    // wiped.
    Json fields = registrationFields(*m_form.name(), *m_form.email(), *m_form.phone(), *m_form.password());
    m_form.wipePassword();
    bool accepted = false;
    try {
        const Json map = co_await m_api.postMultipartResponse(std::move(fields), m_form.image());
        if (!self)
            co_return false;
        // Set before the reload, so an exception thrown while reloading shows a banner but still
        // returns true for a user who was added.
        accepted = isSuccess(map);
        // False means this object is gone, so the coroutine leaves without reaching m_notify,
        // which is a member.
        if (!co_await showAndReload(context, map, true))
            co_return accepted;
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        Utils::showFailure(QStringLiteral("Error adding user: "), error, context);
    }
    m_notify();
    co_return accepted;
}

// Name and phone are checked up front with their own banner. A missing e-mail or id is thrown
// instead, so it ends in the handler below with the same prefix as a failed request.
QCoro::Task<bool> UserChanges::editUser(QObject *contextObject, UserModel user)
{
    QPointer<UserChanges> self(this);
    QPointer<QObject> context(contextObject);
    if (!isFilled(m_form.name()) || !isFilled(m_form.phone())) {
        m_form.wipePassword();
        Utils::showErrorBanner(QStringLiteral("Full Name and Phone are required"), context);
        co_return false;
    }
    m_notify();
    bool accepted = false;
    try {
        if (!m_form.email())
            throw FormatError(QStringLiteral("the user has no e-mail"));
        if (!user.id)
            throw FormatError(QStringLiteral("the user has no id"));
        Json body = profileBody(*m_form.name(), *m_form.phone(), *m_form.email());
        // The password key is added only when one was typed, so an edit of the name alone sends
        // none.
        if (isFilled(m_form.password()))
            body["password"] = JsonText::toStd(*m_form.password());
        m_form.wipePassword();
        const Json map = co_await m_api.getPutResponse(userUrl(*user.id), std::move(body));
        if (!self)
            co_return false;
        accepted = isSuccess(map);
        if (!co_await showAndReload(context, map, true))
            co_return accepted;
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        // Wiped here too, because a throw for a missing e-mail or id comes before the wipe above.
        m_form.wipePassword();
        Utils::showFailure(QStringLiteral("Error updating user: "), error, context);
    }
    m_notify();
    co_return accepted;
}

// The result says whether this object still exists, not whether the change succeeded: a refusal
// gives true at once, without a reload. The parameters are taken by value because the coroutine
// needs them after it suspends.
QCoro::Task<bool> UserChanges::showAndReload(QPointer<QObject> context, Json answer, bool clearForm)
{
    QPointer<UserChanges> self(this);
    Utils::showApiResponse(answer, context);
    if (!isSuccess(answer))
        co_return true;
    // Adding and editing pass true, as they use up the form; the other changes leave the form and
    // the search text as they are.
    if (clearForm) {
        m_form.clear();
        m_directory.clearSearch();
    }
    co_await pauseFor(Timings::current().userReloadPause);
    if (!self)
        co_return false;
    co_await m_directory.reload(context);
    co_return !self.isNull();
}

// The body decides the method: with one the request is a POST, without one a DELETE. The form
// stays untouched, and the error prefix is the only text that differs between the callers.
QCoro::Task<bool> UserChanges::sendChange(QObject *contextObject, QString url, std::optional<Json> body,
                                      QString errorPrefix)
{
    QPointer<UserChanges> self(this);
    QPointer<QObject> context(contextObject);
    m_notify();
    bool accepted = false;
    try {
        Json map;
        if (body)
            map = co_await m_api.getPostApiResponse(url, std::move(*body));
        else
            map = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return false;
        accepted = isSuccess(map);
        if (!co_await showAndReload(context, map, false))
            co_return accepted;
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        Utils::showFailure(errorPrefix, error, context);
    }
    m_notify();
    co_return accepted;
}

QCoro::Task<> UserChanges::deleteUser(QObject *context, UserModel user)
{
    const QString prefix = QStringLiteral("Error deleting user: ");
    // Stops before the dereference below, and before any request; since nothing was started, no
    // notification is sent either.
    if (!user.id) {
        Utils::showErrorBanner(prefix + QStringLiteral("the user has no id"), context);
        co_return;
    }
    co_await sendChange(context, userUrl(*user.id), std::nullopt, prefix);
}

QCoro::Task<> UserChanges::makeAdmin(QObject *context, UserModel user)
{
    const QString prefix = QStringLiteral("Error Make Admin: ");
    if (!user.id) {
        Utils::showErrorBanner(prefix + QStringLiteral("the user has no id"), context);
        co_return;
    }
    // The id goes out as a JSON number here, unlike in removeAdmin.
    co_await sendChange(context, UserEndpoints::makeAdmin(), userIdBody(Json(*user.id)), prefix);
}

QCoro::Task<> UserChanges::removeAdmin(QObject *context, UserModel user)
{
    const QString prefix = QStringLiteral("Error removing admin: ");
    if (!user.id) {
        Utils::showErrorBanner(prefix + QStringLiteral("the user has no id"), context);
        co_return;
    }
    // The backend takes the id of a revoke as its decimal text.
    co_await sendChange(context, UserEndpoints::removeAdmin(), userIdBody(Json(std::to_string(*user.id))), prefix);
}

// The body passes through unchecked and unchanged, so its keys are the caller's responsibility.
QCoro::Task<bool> UserChanges::changeUserPassword(QObject *context, Json body)
{
    co_return co_await sendChange(context, UserEndpoints::changeUserPassword(), std::move(body),
                                  QStringLiteral("Error change user password: "));
}
