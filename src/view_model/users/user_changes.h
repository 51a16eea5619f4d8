#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/signin/user_model.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class UserDirectory;
class UserForm;

// Every change to users: adding one from the form through the registration request,
// editing, deleting, granting and revoking the administrator role and setting a password.
// Each shows its outcome as a banner on the asking screen while it is there and, on
// success, reloads the list after a short pause. They complete normally whatever happens;
// those of the sheets give whether the backend took the change.
class UserChanges : public QObject
{
    Q_OBJECT

public:
    UserChanges(UserForm &form, UserDirectory &directory, std::function<void()> notify, QObject *parent = nullptr);

    QCoro::Task<bool> addUser(QObject *context);
    QCoro::Task<bool> editUser(QObject *context, UserModel user);
    QCoro::Task<> deleteUser(QObject *context, UserModel user);
    QCoro::Task<> makeAdmin(QObject *context, UserModel user);
    QCoro::Task<> removeAdmin(QObject *context, UserModel user);
    // Sends the caller's body ({"user_id": id, "new_password": text}).
    QCoro::Task<bool> changeUserPassword(QObject *context, Json body);

private:
    // Shows a change's answer and, on success, reloads page 1 after a short pause (clearing
    // the form first when asked). False when the changes went meanwhile.
    QCoro::Task<bool> showAndReload(QPointer<QObject> context, Json answer, bool clearForm);
    // The shared shape of delete (no body) and of make admin, remove admin and password
    // change (a POST of the body).
    QCoro::Task<bool> sendChange(QObject *context, QString url, std::optional<Json> body, QString errorPrefix);

    UserForm &m_form;
    UserDirectory &m_directory;
    std::function<void()> m_notify;
    NetworkApiService m_api;
};
