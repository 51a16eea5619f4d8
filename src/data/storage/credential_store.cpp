/*
 * Keeps one process-wide store, built on first use, so after setInstance with null the next
 * instance() builds the keychain one.
 */
#include "data/storage/credential_store.h"

#include "data/storage/keychain_credential_store.h"

namespace {
std::unique_ptr<CredentialStore> &installedStore()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore &CredentialStore::instance()
{
    if (!installedStore())
        installedStore() = std::make_unique<KeychainCredentialStore>();
    return *installedStore();
}

void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store)
{
    // Destroys the previous store, ending references instance() gave out.
    installedStore() = std::move(store);
}
