#pragma once

#include <QChar>
#include <QString>

// White space as the question editor counts it: tab, line feed, vertical tab, form feed,
// carriage return, the byte-order mark, the line and paragraph separators and every
// Unicode space separator (space and no-break space among them). Words, blank checks and
// trimming all use this one set, so offsets found in one agree with the others.
namespace EditorText {

[[nodiscard]] bool isSpace(QChar c);
[[nodiscard]] bool isBlank(const QString &text);

struct Trimmed
{
    QString text;
    // Code units removed from the front: what offsets into the untrimmed text move by.
    int leading = 0;
};
[[nodiscard]] Trimmed trim(const QString &text);

} // namespace EditorText
