#include "model/authoring/editor_text.h"

#include <algorithm>

namespace EditorText {

bool isSpace(QChar c)
{
    switch (c.unicode()) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0xFEFF:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return c.category() == QChar::Separator_Space;
    }
}

bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isSpace);
}

Trimmed trim(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpace(text.at(first)))
        ++first;
    while (last > first && isSpace(text.at(last - 1)))
        --last;
    return {text.mid(first, last - first), int(first)};
}

} // namespace EditorText
