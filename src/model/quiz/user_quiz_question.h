#pragma once

#include "data/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>

// The player's per-word styles of a text: element i is a JSON object styling word i of
// the text split at single spaces; "bold", "underline" and "italic" apply where they
// hold the boolean true.
using WordFormatting = QList<Json>;

// A question as the quiz player holds it: text, optional passage, media, type, four
// choices with their media and word styles, and the correct letter. Built only from
// the question list's JSON; never sent back.
struct UserQuizQuestion
{
    static constexpr std::array<const char *, 4> kLetters{"A", "B", "C", "D"};

    qint64 id = 0;
    QString question;
    QString optionalText;
    QString questionFile;
    QString questionType = QStringLiteral("Reading");
    std::array<QString, 4> choiceTexts;
    std::array<QString, 4> choiceFilePaths;
    std::array<WordFormatting, 4> choiceFormattings;
    QString correctAnswer = QStringLiteral("A");
    WordFormatting questionWordFormatting;
    WordFormatting optionalWordFormatting;

    // Throws FormatError when a value has the wrong type.
    [[nodiscard]] static UserQuizQuestion fromJson(const Json &json);

    // Letter "A".."D" to the choice's text, media path and word styles.
    [[nodiscard]] QMap<QString, QString> choices() const;
    [[nodiscard]] QMap<QString, QString> choiceFiles() const;
    [[nodiscard]] QMap<QString, WordFormatting> choiceWordFormattings() const;

    // The type as stored, trimmed, with only its first letter upper-case; "Reading"
    // when absent or blank.
    [[nodiscard]] static QString normaliseType(const Json *value);
    // Reads a word-formatting value: an array of objects, or such an array as JSON text.
    // Throws FormatError for an array element that is not an object; badly formed text
    // gives an empty list.
    [[nodiscard]] static WordFormatting parseWordFormatting(const Json *value);
};
