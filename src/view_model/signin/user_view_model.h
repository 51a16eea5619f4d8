#pragma once

#include "model/signin/user_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The session store of the application: a login's user and session saved through
// SessionStore, which holds the keys, and the stored user kept as one record. The
// application owns one instance (ViewModels.session) and hands it to whoever reads or
// changes the signed-in user; the preferences are read once, at the first question.
class UserViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application's session store is ViewModels.session")

public:
    using QObject::QObject;

    // Writes every entry; on a failure nothing stays written and the answer is false.
    [[nodiscard]] QCoro::Task<bool> saveUser(UserModel user, QString session);
    // The stored user, or nothing when no login is stored.
    [[nodiscard]] QCoro::Task<std::optional<UserModel>> getUser();
    // The same record, at once: what the preferences held when first asked, then what
    // the last save or removal left.
    [[nodiscard]] const std::optional<UserModel> &user();
    // Clears the preferences and both secrets; true when all of it is gone.
    [[nodiscard]] QCoro::Task<bool> removeUser();

private:
    void setUser(std::optional<UserModel> user);

    bool m_read = false;
    std::optional<UserModel> m_user;
};
