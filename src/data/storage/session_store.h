#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The one home of a stored login: the session value and CSRF token in the system keyring,
// the user's identity in this application's preferences. Every key lives here.
class SessionStore
{
public:
    // The cookie that carries the session, in requests and in the login answer.
    static constexpr const char kCookieName[] = "OVIK_SESSION";

    struct Secrets
    {
        QString session;
        QString csrfToken;
    };

    // Who is signed in, as the preferences keep it.
    struct Identity
    {
        std::optional<qint64> id;
        QString fullName;
        QString email;
        QString role;
        QString image;
    };

    // Writes every entry in turn; at the first failure removes what it wrote and gives false.
    [[nodiscard]] static QCoro::Task<bool> save(Identity identity, Secrets secrets);
    // The stored identity, or nothing when no login is stored.
    [[nodiscard]] static std::optional<Identity> identity();
    // Both secrets; empty texts when absent or the keyring failed.
    [[nodiscard]] static QCoro::Task<Secrets> readSecrets();
    // Clears the preferences and both secrets; true when all of it is gone.
    [[nodiscard]] static QCoro::Task<bool> clear();
};
