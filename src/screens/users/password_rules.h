#pragma once

#include <QString>

// The six rules a new password set by an administrator must meet, checked on the text
// exactly as typed.
namespace PasswordRules {

// At least 8 characters.
[[nodiscard]] bool hasMinLength(const QString &password);
// A letter of A-Z, of a-z, a digit 0-9: letters outside the basic Latin range do not count.
[[nodiscard]] bool hasUppercase(const QString &password);
[[nodiscard]] bool hasLowercase(const QString &password);
[[nodiscard]] bool hasDigit(const QString &password);
// One of the twenty characters ! @ # $ % ^ & * ( ) , . ? " : { } | < >
[[nodiscard]] bool hasSpecial(const QString &password);
// The confirmation equals the password and is not empty.
[[nodiscard]] bool matches(const QString &password, const QString &confirmation);
[[nodiscard]] bool allValid(const QString &password, const QString &confirmation);

} // namespace PasswordRules
