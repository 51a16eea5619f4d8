/*
 * Checks sign-in and registration input one value at a time, keeping no input between calls. Each
 * message function tests its rules in order and returns the text of the first that fails, so
 * emptiness is reported before format. The registration password check is built from the four rule
 * functions further down, which the registration form also calls for its hints, so hints and
 * messages cannot disagree.
 */
#include "screens/signin/auth_validators.h"

#include <QRegularExpression>

namespace AuthValidators {

// Looser than email(): an at sign anywhere is enough, so "a@" passes.
QString loginEmail(const QString &email)
{
    if (email.isEmpty())
        return QStringLiteral("Please enter your email");
    if (!email.contains(QLatin1Char('@')))
        return QStringLiteral("Enter a valid email");
    return {};
}

QString loginPassword(const QString &password)
{
    return password.isEmpty() ? QStringLiteral("Please enter your password") : QString();
}

QString fullName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Enter your name");
    // Three spaces are not empty but trim to length 0, so they get the "At least 2 characters"
    // message.
    const qsizetype length = name.trimmed().size();
    if (length < 2)
        return QStringLiteral("At least 2 characters");
    if (length > 100)
        return QStringLiteral("At most 100 characters");
    return {};
}

QString email(const QString &email)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}\\z"));
    if (email.isEmpty())
        return QStringLiteral("Enter your email");
    if (!pattern.match(email).hasMatch())
        return QStringLiteral("Enter a valid email");
    return {};
}

QString phone(const QString &phone)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{10}\\z"));
    if (phone.isEmpty())
        return QStringLiteral("Enter your phone");
    if (!pattern.match(phone).hasMatch())
        return QStringLiteral("Enter a valid 10-digit number");
    return {};
}

QString password(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("Enter a password");
    if (!hasMinLength(password))
        return QStringLiteral("At least 8 characters");
    if (!hasLetter(password))
        return QStringLiteral("Must contain a letter");
    if (!hasDigit(password))
        return QStringLiteral("Must contain a number");
    if (!hasSpecial(password))
        return QStringLiteral("Must contain a special character");
    return {};
}

QString confirmation(const QString &confirmation, const QString &password)
{
    if (confirmation.isEmpty())
        return QStringLiteral("Confirm your password");
    if (confirmation != password)
        return QStringLiteral("Passwords do not match");
    return {};
}

bool hasMinLength(const QString &password)
{
    return password.size() >= 8;
}

bool hasLetter(const QString &password)
{
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    return letter.match(password).hasMatch();
}

bool hasDigit(const QString &password)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return digit.match(password).hasMatch();
}

bool hasSpecial(const QString &password)
{
    // A hyphen or an underscore is not in this list, so "abcdefg1_" has no special character.
    static const QString specials = QStringLiteral("!@#$%^&*(),.?\":{}|<>");
    return std::any_of(password.cbegin(), password.cend(), [](QChar c) { return specials.contains(c); });
}

} // namespace AuthValidators
