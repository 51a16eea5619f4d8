#pragma once

#include "model/signin/user_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The session store: the session value and CSRF token in the system keyring, the
// user's identity in this application's preferences. Instances share both stores.
class UserViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Writes every entry in turn; stops at the first failure and gives false.
    [[nodiscard]] QCoro::Task<bool> saveUser(UserModel user, QString session);
    // The stored user, or nothing when no login is stored.
    [[nodiscard]] QCoro::Task<std::optional<UserModel>> getUser();
    // Clears the preferences and both secrets; gives the preference store's answer.
    [[nodiscard]] QCoro::Task<bool> removeUser();
};
