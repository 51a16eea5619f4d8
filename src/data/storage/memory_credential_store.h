#pragma once

#include "data/storage/credential_store.h"

#include <QHash>
#include <QSet>

// A credential store held in memory, for tests. Writes to the keys named in
// failingKeys fail, so a test can stop a save part-way.
class MemoryCredentialStore : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    QHash<QString, QString> values;
    QSet<QString> failingKeys;
};
