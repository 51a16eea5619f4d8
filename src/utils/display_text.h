#pragma once

#include <QString>

// Texts from the backend are shown in spaces of known size: a name or title on a line or
// two, a message in a banner, a card's first lines, a page of reading. A screen keeps no
// more of such a value than its space shows, so a megabyte-long text cannot stall the
// layout; the records keep the value whole for whatever edits or saves it.
namespace DisplayText {

// A name, title, e-mail or phone number: a line or two.
inline constexpr qsizetype kMaxShownChars = 200;
// A message banner: a few lines across the window.
inline constexpr qsizetype kMaxMessageChars = 500;
// The first lines of a text on a list card.
inline constexpr qsizetype kMaxPreviewChars = 400;
// A question text, passage or answer choice in full on its card.
inline constexpr qsizetype kMaxCardChars = 4000;
// A page of reading, such as a notice's body: many screens, not megabytes.
inline constexpr qsizetype kMaxPageChars = 20000;

// What follows a text cut by `shortened`.
inline QString shortenedNote()
{
    return QStringLiteral("(This text is too long to show in full here.)");
}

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

// A body of text clipped like `clipped`; one that was cut ends in a short note saying so,
// on a paragraph of its own.
[[nodiscard]] inline QString shortened(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    return clipped(text, most) + QStringLiteral("\n\n") + shortenedNote();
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
