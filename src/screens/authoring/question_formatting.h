#pragma once

#include "model/authoring/word_formatting_ranges.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The word formatter's words and the formatted text of the question screens.
namespace QuestionText {

// One word of the formatter: a maximal run of non-space characters (spaces as
// EditorText counts them) with its UTF-16 offsets, end exclusive. Punctuation stays with
// its word.
struct Token
{
    QString text;
    int start = 0;
    int end = 0;

    friend bool operator==(const Token &, const Token &) = default;
};
[[nodiscard]] QList<Token> tokenise(const QString &text);

// How a chip looks, decided in this order: bold and italic, bold, underlined, italic, plain.
enum class ChipLook { BoldItalic, Bold, Underline, Italic, Plain };
[[nodiscard]] ChipLook chipLook(bool bold, bool underline, bool italic);

// A stretch of the text in one style. Neighbouring characters of equal weight, slant and
// underline share a span.
struct Span
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const Span &, const Span &) = default;
};
// The text styled character by character, then merged. A surrogate pair keeps the style
// of its first half, so a range never splits a character.
[[nodiscard]] QList<Span> spans(const QString &text, const WordFormattingRanges &ranges);
// The spans as Qt rich text, the text escaped (markup in it shows as typed) and its spaces
// and line breaks kept.
[[nodiscard]] QString richText(const QString &text, const WordFormattingRanges &ranges);

} // namespace QuestionText

// The formatter's and the formatted text's rules, for QML.
class QuestionFormatting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // One map per word: text, start, end, bold, underline, italic (exact ranges only) and
    // look ("boldItalic", "bold", "underline", "italic" or "plain").
    [[nodiscard]] Q_INVOKABLE QVariantList tokens(const QString &text, const WordFormattingRanges &ranges) const;
    // Empty when the ranges are: the text is then shown plain.
    [[nodiscard]] Q_INVOKABLE QString richText(const QString &text, const WordFormattingRanges &ranges) const;
    [[nodiscard]] Q_INVOKABLE bool hasRanges(const WordFormattingRanges &ranges) const { return !ranges.isEmpty(); }
};
