#pragma once

#include "model/signin/user_model.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The earlier user view model. It is registered application-wide, but nothing uses
// what it holds; the user administration screens use ManageUserViewModel.
class UserManagementViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")

public:
    using QObject::QObject;

    [[nodiscard]] const QList<UserModel> &users() const { return m_users; }
    [[nodiscard]] const QList<UserModel> &filteredUsers() const { return m_filteredUsers; }
    [[nodiscard]] const std::optional<QString> &name() const { return m_name; }
    [[nodiscard]] const std::optional<QString> &email() const { return m_email; }

private:
    QLoggingCategory m_log{"ovik.users.legacy"};
    QLoggingCategory m_requestLog{"ovik.users.legacy.requests"};
    QList<UserModel> m_users;
    QList<UserModel> m_filteredUsers;
    std::optional<QString> m_name;
    std::optional<QString> m_email;
};
