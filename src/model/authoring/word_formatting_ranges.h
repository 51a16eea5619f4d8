#pragma once

#include "model/authoring/text_range.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The bold, underline and italic character ranges of a question text or a passage, as the
// editor writes them. A value: every change gives a new object. Ranges of one kind keep
// the order they were added or received in; they are neither sorted nor merged.
class WordFormattingRanges
{
    Q_GADGET
    QML_VALUE_TYPE(wordFormattingRanges)
    QML_UNCREATABLE("Formatting is made by the editor")
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)

public:
    using Ranges = QList<TextRange>;

    WordFormattingRanges() = default;
    WordFormattingRanges(Ranges bold, Ranges italic, Ranges underline);

    [[nodiscard]] const Ranges &bold() const { return m_bold; }
    [[nodiscard]] const Ranges &underline() const { return m_underline; }
    [[nodiscard]] const Ranges &italic() const { return m_italic; }

    [[nodiscard]] bool isEmpty() const { return m_bold.isEmpty() && m_underline.isEmpty() && m_italic.isEmpty(); }

    // Compact JSON with the keys "bold", "underline", "italic" in that order, each only when
    // it has ranges; nothing when there are no ranges at all.
    [[nodiscard]] std::optional<QString> toJsonString() const;
    // Never fails: no text, text that is not a JSON object, or any range without numeric
    // bounds gives empty formatting (one bad range discards the whole formatting).
    [[nodiscard]] static WordFormattingRanges fromJsonString(const std::optional<QString> &text);

    // A new value with each given list and a copy of each list not given.
    [[nodiscard]] WordFormattingRanges copyWith(std::optional<Ranges> bold = std::nullopt,
                                                std::optional<Ranges> italic = std::nullopt,
                                                std::optional<Ranges> underline = std::nullopt) const;

    // Removes every range identical to `range` from its kind, or appends it when there is none.
    [[nodiscard]] WordFormattingRanges toggleBold(const TextRange &range) const;
    [[nodiscard]] WordFormattingRanges toggleUnderline(const TextRange &range) const;
    [[nodiscard]] WordFormattingRanges toggleItalic(const TextRange &range) const;

    [[nodiscard]] bool isBoldAt(int offset) const { return covers(m_bold, offset); }
    [[nodiscard]] bool isUnderlineAt(int offset) const { return covers(m_underline, offset); }
    [[nodiscard]] bool isItalicAt(int offset) const { return covers(m_italic, offset); }

    // The ranges moved back by `shift` code units and cut to [0, length); ranges left
    // empty are dropped. Keeps the ranges on the same characters when the text they
    // belong to loses `shift` leading and some trailing characters.
    [[nodiscard]] WordFormattingRanges shiftedInto(int shift, int length) const;

    friend bool operator==(const WordFormattingRanges &, const WordFormattingRanges &) = default;

private:
    [[nodiscard]] static bool covers(const Ranges &ranges, int offset);
    [[nodiscard]] static Ranges toggled(Ranges ranges, const TextRange &range);

    Ranges m_bold;
    Ranges m_underline;
    Ranges m_italic;
};

Q_DECLARE_METATYPE(WordFormattingRanges)
