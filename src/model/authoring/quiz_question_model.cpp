#include "model/authoring/quiz_question_model.h"

#include "data/json_fields.h"

#include <array>

namespace {

QuizQuestionModel::Text formattingText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object() || it->empty())
        return std::nullopt;
    return JsonText::fromStd(it->dump());
}

Json questionTextOrNull(const QuizQuestionModel::Text &text)
{
    return text ? Json(JsonText::toStd(*text)) : Json(nullptr);
}

} // namespace

QuizQuestionModel QuizQuestionModel::fromJson(const Json &json)
{
    const Json &o = JsonFields::object(json, "a question");
    QuizQuestionModel q;
    q.id = JsonFields::requiredNumberAsInteger(o, "id");
    q.question = JsonFields::optionalText(o, "question");
    q.correctAnswer = JsonFields::optionalText(o, "correct_answer");

    const std::array<std::pair<Text *, Text *>, 4> choices{{{&q.choiceAText, &q.choiceAFilePath},
                                                            {&q.choiceBText, &q.choiceBFilePath},
                                                            {&q.choiceCText, &q.choiceCFilePath},
                                                            {&q.choiceDText, &q.choiceDFilePath}}};
    const std::array<const char *, 4> keys{"choice_A", "choice_B", "choice_C", "choice_D"};
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto it = o.find(keys[i]);
        if (it == o.end() || !it->is_object())
            continue;
        *choices[i].first = JsonFields::optionalText(*it, "text");
        *choices[i].second = JsonFields::optionalText(*it, "file");
    }

    q.questionType = JsonFields::optionalText(o, "question_type");
    q.questionFilePath = JsonFields::optionalText(o, "question_file");
    if (!q.questionFilePath)
        q.questionFilePath = JsonFields::optionalText(o, "question_file_path");
    q.questionWordFormatting = formattingText(o, "question_word_formatting");
    q.optionalText = JsonFields::optionalText(o, "optional_text");
    q.optionalWordFormatting = formattingText(o, "optional_word_formatting");
    q.createdAt = JsonFields::optionalText(o, "created_at");
    q.updatedAt = JsonFields::optionalText(o, "updated_at");
    return q;
}

Json QuizQuestionModel::toJson() const
{
    return Json{
        {"id", id},
        {"question", questionTextOrNull(question)},
        {"correct_answer", questionTextOrNull(correctAnswer)},
        {"choice_A_text", questionTextOrNull(choiceAText)},
        {"choice_B_text", questionTextOrNull(choiceBText)},
        {"choice_C_text", questionTextOrNull(choiceCText)},
        {"choice_D_text", questionTextOrNull(choiceDText)},
        {"choice_A_file_path", questionTextOrNull(choiceAFilePath)},
        {"choice_B_file_path", questionTextOrNull(choiceBFilePath)},
        {"choice_C_file_path", questionTextOrNull(choiceCFilePath)},
        {"choice_D_file_path", questionTextOrNull(choiceDFilePath)},
        {"question_type", questionTextOrNull(questionType)},
        {"question_file_path", questionTextOrNull(questionFilePath)},
        {"question_word_formatting", questionTextOrNull(questionWordFormatting)},
        {"optional_text", questionTextOrNull(optionalText)},
        {"optional_word_formatting", questionTextOrNull(optionalWordFormatting)},
        {"created_at", questionTextOrNull(createdAt)},
        {"updated_at", questionTextOrNull(updatedAt)},
    };
}

const QuizQuestionModel::Text &QuizQuestionModel::choiceText(int index) const
{
    static const Text none;
    switch (index) {
    case 0: return choiceAText;
    case 1: return choiceBText;
    case 2: return choiceCText;
    case 3: return choiceDText;
    default: return none;
    }
}

const QuizQuestionModel::Text &QuizQuestionModel::choiceFilePath(int index) const
{
    static const Text none;
    switch (index) {
    case 0: return choiceAFilePath;
    case 1: return choiceBFilePath;
    case 2: return choiceCFilePath;
    case 3: return choiceDFilePath;
    default: return none;
    }
}
