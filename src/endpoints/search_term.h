#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a person types into a search field. Every search field takes at most MaxChars
// characters, and no more of a term goes into a URL: a pasted page of text would make a
// request target the backend refuses.
namespace SearchTerm {
Q_NAMESPACE
QML_ELEMENT

enum Limit { MaxChars = 100 };
Q_ENUM_NS(Limit)

// The term cut to MaxChars characters, a surrogate pair never split.
[[nodiscard]] QString capped(const QString &term);

} // namespace SearchTerm
