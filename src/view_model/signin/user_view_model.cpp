#include "view_model/signin/user_view_model.h"

#include "data/storage/credential_store.h"
#include "data/storage/preference_store.h"

#include <QDateTime>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "ovik.session", QtInfoMsg)

QCoro::Task<bool> UserViewModel::saveUser(UserModel user, QString session)
{
    CredentialStore &secrets = CredentialStore::instance();
    const auto failed = [](const char *entry) {
        qCWarning(lcSession) << "could not store" << entry;
        return false;
    };

    if (!co_await secrets.write(QStringLiteral("session"), session))
        co_return failed("session");
    if (!PreferenceStore::setString(QStringLiteral("id"), user.id ? QString::number(*user.id) : QStringLiteral("null")))
        co_return failed("id");
    if (!PreferenceStore::setString(QStringLiteral("email"), user.email.value_or(QString())))
        co_return failed("email");
    if (!co_await secrets.write(QStringLiteral("csrf"), user.csrfToken.value_or(QString())))
        co_return failed("csrf");
    if (!PreferenceStore::setString(QStringLiteral("user_name"), user.fullName.value_or(QString())))
        co_return failed("user_name");
    if (!PreferenceStore::setString(QStringLiteral("user_role"), user.role.value_or(QString())))
        co_return failed("user_role");
    if (!PreferenceStore::setString(QStringLiteral("user_image"), user.image.value_or(QString())))
        co_return failed("user_image");
    if (!PreferenceStore::setBool(QStringLiteral("is_logged_in"), true))
        co_return failed("is_logged_in");
    if (!PreferenceStore::setInt(QStringLiteral("login_timestamp"), QDateTime::currentMSecsSinceEpoch()))
        co_return failed("login_timestamp");
    co_return true;
}

QCoro::Task<std::optional<UserModel>> UserViewModel::getUser()
{
    if (!PreferenceStore::contains(QStringLiteral("is_logged_in")))
        co_return std::nullopt;
    UserModel user;
    bool ok = false;
    const qint64 id = PreferenceStore::getString(QStringLiteral("id")).value_or(QString()).toLongLong(&ok, 10);
    user.id = ok ? id : 0;
    user.fullName = PreferenceStore::getString(QStringLiteral("user_name"));
    user.email = PreferenceStore::getString(QStringLiteral("email"));
    user.role = PreferenceStore::getString(QStringLiteral("user_role"));
    user.image = PreferenceStore::getString(QStringLiteral("user_image"));
    user.isLoggedIn = PreferenceStore::getBool(QStringLiteral("is_logged_in"));
    co_return user;
}

QCoro::Task<bool> UserViewModel::removeUser()
{
    const bool cleared = PreferenceStore::clear();
    CredentialStore &secrets = CredentialStore::instance();
    if (!co_await secrets.remove(QStringLiteral("session")))
        qCWarning(lcSession) << "could not remove the session from the keyring";
    if (!co_await secrets.remove(QStringLiteral("csrf")))
        qCWarning(lcSession) << "could not remove the CSRF token from the keyring";
    co_return cleared;
}
