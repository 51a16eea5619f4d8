#include "screens/access/give_access_rules.h"

#include "view_model/users/manage_user_view_model.h"

QVariantMap GiveAccessRules::grantPageValues(const QVariant &record, bool isAdmin)
{
    const std::optional<UserModel> user = ManageUserViewModel::userFrom(record);
    if (!user || !user->id)
        return {};
    return {{QStringLiteral("userId"), *user->id},
            {QStringLiteral("fullName"), user->fullName.value_or(QString())},
            {QStringLiteral("email"), user->email.value_or(QString())},
            {QStringLiteral("isAdmin"), isAdmin}};
}
