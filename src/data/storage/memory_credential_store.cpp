#include "data/storage/memory_credential_store.h"

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<bool> MemoryCredentialStore::write(QString key, QString value)
{
    if (failingKeys.contains(key))
        co_return false;
    values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemoryCredentialStore::remove(QString key)
{
    values.remove(key);
    co_return true;
}
