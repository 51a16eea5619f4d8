#include "model/quiz/user_quiz_question.h"

#include "data/app_exception.h"
#include "data/json_fields.h"

namespace {

const Json *questionMember(const Json &object, const std::string &key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString textOrEmpty(const Json &object, const std::string &key)
{
    return JsonFields::optionalText(object, key.c_str()).value_or(QString());
}

WordFormatting objectsOf(const Json &array)
{
    WordFormatting styles;
    styles.reserve(qsizetype(array.size()));
    for (const Json &element : array) {
        if (!element.is_object())
            throw FormatError(QStringLiteral("Expected an object in a word formatting list, got ")
                              + QString::fromUtf8(element.type_name()));
        styles.append(element);
    }
    return styles;
}

} // namespace

QString UserQuizQuestion::normaliseType(const Json *value)
{
    if (!value || value->is_null())
        return QStringLiteral("Reading");
    const QString text = JsonText::toText(*value).trimmed();
    if (text.isEmpty())
        return QStringLiteral("Reading");
    return text.left(1).toUpper() + text.mid(1).toLower();
}

WordFormatting UserQuizQuestion::parseWordFormatting(const Json *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_array())
        return objectsOf(*value);
    if (value->is_string() && !value->get_ref<const std::string &>().empty()) {
        // Some answers carry the list as JSON text; a text that is not such a list
        // shows the words plain rather than failing the question.
        try {
            const Json decoded = JsonText::parse(value->get_ref<const std::string &>());
            return decoded.is_array() ? objectsOf(decoded) : WordFormatting{};
        } catch (const FormatError &) {
            return {};
        }
    }
    return {};
}

UserQuizQuestion UserQuizQuestion::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a quiz question");
    UserQuizQuestion record;
    record.id = JsonFields::optionalNumberAsInteger(object, "id").value_or(0);
    record.question = textOrEmpty(object, "question");
    record.optionalText = textOrEmpty(object, "optional_text");
    record.questionFile = textOrEmpty(object, "question_file");
    record.questionType = normaliseType(questionMember(object, "question_type"));

    for (size_t i = 0; i < kLetters.size(); ++i) {
        const std::string key = std::string("choice_") + kLetters[i];
        const Json *nested = questionMember(object, key);
        if (nested && nested->is_object()) {
            // The nested form wins outright, even where it lacks a member.
            record.choiceTexts[i] = textOrEmpty(*nested, "text");
            record.choiceFilePaths[i] = textOrEmpty(*nested, "file");
            record.choiceFormattings[i] = parseWordFormatting(questionMember(*nested, "word_formatting"));
        } else {
            record.choiceTexts[i] = textOrEmpty(object, key + "_text");
            record.choiceFilePaths[i] = textOrEmpty(object, key + "_file");
            record.choiceFormattings[i] = parseWordFormatting(questionMember(object, key + "_word_formatting"));
        }
    }

    record.correctAnswer = JsonFields::optionalText(object, "correct_answer").value_or(QStringLiteral("A"));
    record.questionWordFormatting = parseWordFormatting(questionMember(object, "question_word_formatting"));
    record.optionalWordFormatting = parseWordFormatting(questionMember(object, "optional_word_formatting"));
    return record;
}

QMap<QString, QString> UserQuizQuestion::choices() const
{
    QMap<QString, QString> map;
    for (size_t i = 0; i < kLetters.size(); ++i)
        map.insert(QString::fromLatin1(kLetters[i]), choiceTexts[i]);
    return map;
}

QMap<QString, QString> UserQuizQuestion::choiceFiles() const
{
    QMap<QString, QString> map;
    for (size_t i = 0; i < kLetters.size(); ++i)
        map.insert(QString::fromLatin1(kLetters[i]), choiceFilePaths[i]);
    return map;
}

QMap<QString, WordFormatting> UserQuizQuestion::choiceWordFormattings() const
{
    QMap<QString, WordFormatting> map;
    for (size_t i = 0; i < kLetters.size(); ++i)
        map.insert(QString::fromLatin1(kLetters[i]), choiceFormattings[i]);
    return map;
}
