#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The operating system's protected store for the session secrets. Every operation is
// asynchronous; a failure is reported by the result, never thrown.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // The stored value, or nothing when the key is absent or the store failed.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // True when the key is gone afterwards (also when it was never there).
    [[nodiscard]] virtual QCoro::Task<bool> remove(QString key) = 0;

    // The store the application uses: the system keyring unless replaced.
    [[nodiscard]] static CredentialStore &instance();
    // Replaces the store (tests use an in-memory one). Passing nothing restores the keyring.
    static void setInstance(std::unique_ptr<CredentialStore> store);
};
