#pragma once

#include "data/json.h"
#include "model/authoring/word_formatting_ranges.h"

#include <QMetaType>
#include <QString>

#include <optional>

// A question as the administrator's question list returns it: text, passage, type, file,
// four choices (text and file each) and the formatting of the text and the passage, kept
// as compact JSON texts of character ranges.
struct QuizQuestionModel
{
    using Text = std::optional<QString>;

    qint64 id = 0;
    Text question;
    Text correctAnswer;
    Text choiceAText;
    Text choiceBText;
    Text choiceCText;
    Text choiceDText;
    Text choiceAFilePath;
    Text choiceBFilePath;
    Text choiceCFilePath;
    Text choiceDFilePath;
    Text questionType;
    Text questionFilePath;
    Text questionWordFormatting;
    Text optionalText;
    Text optionalWordFormatting;
    Text createdAt;
    Text updatedAt;

    // Throws FormatError when "id" is not a number or a text key holds another type. A
    // choice that is not an object leaves its text and file empty. Formatting other than a
    // non-empty object reads as none.
    [[nodiscard]] static QuizQuestionModel fromJson(const Json &json);
    // The 18 keys in their fixed order, null for what is missing.
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] WordFormattingRanges parsedQuestionFormatting() const
    {
        return WordFormattingRanges::fromJsonString(questionWordFormatting);
    }
    [[nodiscard]] WordFormattingRanges parsedOptionalFormatting() const
    {
        return WordFormattingRanges::fromJsonString(optionalWordFormatting);
    }

    // Choice 0..3 (A..D).
    [[nodiscard]] const Text &choiceText(int index) const;
    [[nodiscard]] const Text &choiceFilePath(int index) const;
};

Q_DECLARE_METATYPE(QuizQuestionModel)
