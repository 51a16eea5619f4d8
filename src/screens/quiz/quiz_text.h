#pragma once

#include "model/quiz/user_quiz_question.h"

#include <QList>
#include <QString>

// The question page's per-word styled text. Text from the backend is always escaped:
// markup characters in it show as themselves.
namespace QuizText {

struct Run
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const Run &, const Run &) = default;
};

// The text split at every single space (two spaces give an empty word), word i styled
// by entry i of the list where "bold", "italic" or "underline" hold the boolean true;
// one space run between words. An empty list gives one plain run; an empty text none.
[[nodiscard]] QList<Run> runs(const QString &text, const WordFormatting &formatting);

// The runs as Qt rich text, after a plain prefix (the question's "5. "); spaces and
// line breaks are kept as typed. Empty for an empty text and prefix.
[[nodiscard]] QString richText(const QString &text, const WordFormatting &formatting,
                               const QString &prefix = QString());

} // namespace QuizText
