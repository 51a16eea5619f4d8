#pragma once

#include "data/storage/session_store.h"
#include "model/signin/user_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The session store as view models and QML see it: a login's user and session saved and
// read back through SessionStore, which holds the keys. Instances share one store.
class UserViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Writes every entry; on a failure nothing stays written and the answer is false.
    [[nodiscard]] QCoro::Task<bool> saveUser(UserModel user, QString session);
    // The stored user, or nothing when no login is stored.
    [[nodiscard]] QCoro::Task<std::optional<UserModel>> getUser();
    [[nodiscard]] static std::optional<UserModel> storedUser();
    // Clears the preferences and both secrets; true when all of it is gone.
    [[nodiscard]] QCoro::Task<bool> removeUser();

    [[nodiscard]] static SessionStore::Identity identityOf(const UserModel &user);
};
