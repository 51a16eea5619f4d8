#include "data/storage/keychain_credential_store.h"

#include <QLoggingCategory>

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "ovik.keychain", QtInfoMsg)

namespace {

// Runs a job to its end; the caller keeps ownership so it can read the result.
QCoro::Task<QKeychain::Error> run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    // The job's texts never carry the secret itself; the key names which entry failed.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        qCWarning(lcKeychain) << "keyring operation failed for" << job.key() << job.errorString();
    co_return job.error();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (co_await run(job) != QKeychain::NoError)
        co_return std::nullopt;
    co_return job.textData();
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    co_return co_await run(job) == QKeychain::NoError;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    const QKeychain::Error error = co_await run(job);
    co_return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}
