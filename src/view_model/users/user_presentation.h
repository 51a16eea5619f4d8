#pragma once

#include "model/signin/user_model.h"

#include <QString>

#include <optional>

// How a user record reads on the administration screens: its title, initials, avatar URL
// and which role change it offers.
namespace UserPresentation {

// "?" for a missing or blank name; else the first letter of the first word, followed by
// that of the last word when there are several, upper-cased.
[[nodiscard]] QString initials(const std::optional<QString> &fullName);
// The avatar under the static resources, or an empty text when the user has no image.
[[nodiscard]] QString avatarUrl(const UserModel &user);
// The role, ignoring letter case, is "admin"; a missing role is not.
[[nodiscard]] bool isAdmin(const UserModel &user);
// Only the exact role "user" is offered "Make Admin"; any other role, none included, is
// offered "Remove Admin".
[[nodiscard]] bool offersMakeAdmin(const UserModel &user);
// The name, or "—" where the record has none.
[[nodiscard]] QString title(const UserModel &user);
// The name as the confirmation dialogs say it, or "this user".
[[nodiscard]] QString dialogName(const UserModel &user);

} // namespace UserPresentation
