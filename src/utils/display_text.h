#pragma once

#include <QString>

// Names and titles from the backend are shown on a line or two; a screen keeps no more of
// such a value than that, so a megabyte-long name cannot stall the layout.
namespace DisplayText {

inline constexpr qsizetype kMaxShownChars = 200;

[[nodiscard]] inline QString clipped(const QString &text, qsizetype most = kMaxShownChars)
{
    if (text.size() <= most)
        return text;
    // Never split a surrogate pair.
    qsizetype end = most;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

// Stores the clipped form of `text` in `shown`; true when that changed what is shown.
[[nodiscard]] inline bool assignClipped(QString &shown, const QString &text)
{
    QString clippedText = clipped(text);
    if (shown == clippedText)
        return false;
    shown = std::move(clippedText);
    return true;
}

} // namespace DisplayText
