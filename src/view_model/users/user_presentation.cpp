#include "view_model/users/user_presentation.h"

#include "endpoints/url_builder.h"

namespace {

// The first character of a word, a surrogate pair kept whole.
QString firstCharacter(const QString &word)
{
    if (word.isEmpty())
        return {};
    const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
    return word.left(length);
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace

namespace UserPresentation {

QString initials(const std::optional<QString> &fullName)
{
    const QString name = fullName.value_or(QString()).trimmed();
    if (name.isEmpty())
        return QStringLiteral("?");
    // The first and last of the blank-separated words, found without splitting a name that
    // may be megabytes long.
    const qsizetype firstBlank = name.indexOf(QLatin1Char(' '));
    QString result = firstCharacter(name.left(firstBlank < 0 ? name.size() : firstBlank));
    if (firstBlank >= 0)
        result += firstCharacter(name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1));
    return result.toUpper();
}

QString avatarUrl(const UserModel &user)
{
    return hasText(user.image) ? UrlBuilder::resource(*user.image) : QString();
}

bool isAdmin(const UserModel &user)
{
    return user.role && user.role->toLower() == QLatin1String("admin");
}

bool offersMakeAdmin(const UserModel &user)
{
    return user.role && *user.role == QLatin1String("user");
}

QString title(const UserModel &user)
{
    return user.fullName ? *user.fullName : QStringLiteral("—");
}

QString dialogName(const UserModel &user)
{
    return user.fullName ? *user.fullName : QStringLiteral("this user");
}

} // namespace UserPresentation
