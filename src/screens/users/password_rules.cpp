/*
 * Tests a new password against separate yes-or-no rules, which allValid() joins with the check
 * that the confirmation repeats it.
 */
#include "screens/users/password_rules.h"

#include <QRegularExpression>

namespace PasswordRules {

bool hasMinLength(const QString &password)
{
    return password.size() >= 8;
}

bool hasUppercase(const QString &password)
{
    // Plain A to Z only: an accented capital does not count.
    static const QRegularExpression upper(QStringLiteral("[A-Z]"));
    return password.contains(upper);
}

bool hasLowercase(const QString &password)
{
    static const QRegularExpression lower(QStringLiteral("[a-z]"));
    return password.contains(lower);
}

bool hasDigit(const QString &password)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return password.contains(digit);
}

bool hasSpecial(const QString &password)
{
    static const QRegularExpression special(QStringLiteral("[!@#$%^&*(),.?\":{}|<>]"));
    return password.contains(special);
}

bool matches(const QString &password, const QString &confirmation)
{
    // Two empty fields are equal, but do not count as a match.
    return !confirmation.isEmpty() && confirmation == password;
}

bool allValid(const QString &password, const QString &confirmation)
{
    // "Abcdef1!" typed twice passes, with exactly 8 characters; "abcdef1!" fails for want of a
    // capital.
    return hasMinLength(password) && hasUppercase(password) && hasLowercase(password) && hasDigit(password)
        && hasSpecial(password) && matches(password, confirmation);
}

} // namespace PasswordRules
