#include "data/storage/credential_store.h"

#include "data/storage/keychain_credential_store.h"

namespace {
std::unique_ptr<CredentialStore> &current()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore &CredentialStore::instance()
{
    if (!current())
        current() = std::make_unique<KeychainCredentialStore>();
    return *current();
}

void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store)
{
    current() = std::move(store);
}
