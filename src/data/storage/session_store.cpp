#include "data/storage/session_store.h"

#include "data/storage/credential_store.h"
#include "data/storage/preference_store.h"

#include <QDateTime>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "ovik.session", QtInfoMsg)

namespace {

namespace Key {
// Keyring entries.
const QString session = QStringLiteral("session");
const QString csrf = QStringLiteral("csrf");
// Preference entries.
const QString id = QStringLiteral("id");
const QString email = QStringLiteral("email");
const QString name = QStringLiteral("user_name");
const QString role = QStringLiteral("user_role");
const QString image = QStringLiteral("user_image");
const QString loggedIn = QStringLiteral("is_logged_in");
const QString loginTime = QStringLiteral("login_timestamp");
} // namespace Key

} // namespace

QCoro::Task<bool> SessionStore::save(Identity identity, Secrets secrets)
{
    CredentialStore &keyring = CredentialStore::instance();
    const auto failed = [](const char *entry) {
        qCWarning(lcSession) << "could not store" << entry;
        return false;
    };
    bool ok = true;
    if (!co_await keyring.write(Key::session, secrets.session))
        ok = failed("session");
    else if (!PreferenceStore::setString(Key::id, identity.id ? QString::number(*identity.id) : QStringLiteral("null")))
        ok = failed("id");
    else if (!PreferenceStore::setString(Key::email, identity.email))
        ok = failed("email");
    else if (!co_await keyring.write(Key::csrf, secrets.csrfToken))
        ok = failed("csrf");
    else if (!PreferenceStore::setString(Key::name, identity.fullName))
        ok = failed("user_name");
    else if (!PreferenceStore::setString(Key::role, identity.role))
        ok = failed("user_role");
    else if (!PreferenceStore::setString(Key::image, identity.image))
        ok = failed("user_image");
    else if (!PreferenceStore::setBool(Key::loggedIn, true))
        ok = failed("is_logged_in");
    else if (!PreferenceStore::setInt(Key::loginTime, QDateTime::currentMSecsSinceEpoch()))
        ok = failed("login_timestamp");
    if (!ok) {
        // Nothing half-written: a partial session would be worse than none.
        (void)co_await clear();
    }
    co_return ok;
}

std::optional<SessionStore::Identity> SessionStore::identity()
{
    if (!PreferenceStore::contains(Key::loggedIn))
        return std::nullopt;
    Identity identity;
    bool ok = false;
    const qint64 id = PreferenceStore::getString(Key::id).value_or(QString()).toLongLong(&ok, 10);
    identity.id = ok ? id : 0;
    identity.fullName = PreferenceStore::getString(Key::name).value_or(QString());
    identity.email = PreferenceStore::getString(Key::email).value_or(QString());
    identity.role = PreferenceStore::getString(Key::role).value_or(QString());
    identity.image = PreferenceStore::getString(Key::image).value_or(QString());
    return identity;
}

QCoro::Task<SessionStore::Secrets> SessionStore::readSecrets()
{
    CredentialStore &keyring = CredentialStore::instance();
    Secrets secrets;
    secrets.session = (co_await keyring.read(Key::session)).value_or(QString());
    secrets.csrfToken = (co_await keyring.read(Key::csrf)).value_or(QString());
    co_return secrets;
}

QCoro::Task<bool> SessionStore::clear()
{
    bool cleared = PreferenceStore::clear();
    CredentialStore &keyring = CredentialStore::instance();
    if (!co_await keyring.remove(Key::session)) {
        qCWarning(lcSession) << "could not remove the session from the keyring";
        cleared = false;
    }
    if (!co_await keyring.remove(Key::csrf)) {
        qCWarning(lcSession) << "could not remove the CSRF token from the keyring";
        cleared = false;
    }
    co_return cleared;
}
