#pragma once

#include <QString>

// The checks of the login and registration forms. Each gives the message to show under
// its field, or an empty text when the value passes.
namespace AuthValidators {

[[nodiscard]] QString loginEmail(const QString &email);
[[nodiscard]] QString loginPassword(const QString &password);

[[nodiscard]] QString fullName(const QString &name);
[[nodiscard]] QString email(const QString &email);
[[nodiscard]] QString phone(const QString &phone);
[[nodiscard]] QString password(const QString &password);
[[nodiscard]] QString confirmation(const QString &confirmation, const QString &password);

// The four password rules that the registration page shows as hints.
[[nodiscard]] bool hasMinLength(const QString &password);
[[nodiscard]] bool hasLetter(const QString &password);
[[nodiscard]] bool hasDigit(const QString &password);
[[nodiscard]] bool hasSpecial(const QString &password);

} // namespace AuthValidators
