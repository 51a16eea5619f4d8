/*
 * Joins the user form, the paged directory and the change operations into one object for QML. All
 * three parts report through the same changed() signal, and the request methods unpack a row's
 * record before starting an operation whose task they drop.
 */
#include "view_model/users/manage_user_view_model.h"

ManageUserViewModel::ManageUserViewModel(QObject *parent)
    : QObject(parent)
    , m_form([this] { Q_EMIT changed(); })
    , m_directory([this] { Q_EMIT changed(); })
    , m_changes(m_form, m_directory, [this] { Q_EMIT changed(); })
{
}

ManageUserViewModel::~ManageUserViewModel() = default;

void ManageUserViewModel::setRoleText(const QString &role)
{
    // An empty text becomes "no role", the reverse of what roleText does.
    setRole(role.isEmpty() ? std::nullopt : std::optional<QString>(role));
}

void ManageUserViewModel::clearFields()
{
    m_form.clear();
    m_directory.clearSearch();
}

std::optional<UserModel> ManageUserViewModel::userFrom(const QVariant &value)
{
    // Without this test, value() would give a default-constructed user for a foreign variant;
    // returning nothing makes the request methods do nothing.
    if (!value.canConvert<UserModel>())
        return std::nullopt;
    return value.value<UserModel>();
}

void ManageUserViewModel::loadUsers(QObject *context)
{
    fetchUsers(context);
}

void ManageUserViewModel::loadNextPage(QObject *context)
{
    fetchNextPage(context);
}

void ManageUserViewModel::requestDelete(QObject *context, const QVariant &user)
{
    if (const auto record = userFrom(user))
        deleteUser(context, *record);
}

void ManageUserViewModel::requestMakeAdmin(QObject *context, const QVariant &user)
{
    if (const auto record = userFrom(user))
        makeAdmin(context, *record);
}

void ManageUserViewModel::requestRemoveAdmin(QObject *context, const QVariant &user)
{
    if (const auto record = userFrom(user))
        removeAdmin(context, *record);
}
