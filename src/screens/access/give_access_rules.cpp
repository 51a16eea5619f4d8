#include "screens/access/give_access_rules.h"

#include "utils/display_text.h"
#include "view_model/users/manage_user_view_model.h"

QVariantMap GiveAccessRules::grantPageValues(const QVariant &record, bool isAdmin)
{
    const std::optional<UserModel> user = ManageUserViewModel::userFrom(record);
    if (!user || !user->id)
        return {};
    // The page heads itself with the name and e-mail, a line each.
    return {{QStringLiteral("userId"), *user->id},
            {QStringLiteral("fullName"), DisplayText::clipped(user->fullName.value_or(QString()))},
            {QStringLiteral("email"), DisplayText::clipped(user->email.value_or(QString()))},
            {QStringLiteral("isAdmin"), isAdmin}};
}
