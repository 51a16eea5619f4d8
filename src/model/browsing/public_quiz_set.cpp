/*
 * Turns one JSON object into a public quiz set and returns it by value. Absent texts become empty
 * and an absent question count 0, while the icon path keeps "absent" apart from "empty".
 */
#include "model/browsing/public_quiz_set.h"

#include "data/json_fields.h"

// A missing or null value gives the default; a value of another type fails the record.
PublicQuizSet PublicQuizSet::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a public quiz set");
    PublicQuizSet quizSet;
    quizSet.id = JsonFields::requiredInteger(object, "id");
    quizSet.title = JsonFields::optionalText(object, "title").value_or(QString());
    (void)JsonFields::optionalText(object, "description");
    quizSet.iconPath = JsonFields::optionalText(object, "icon_path");
    quizSet.questionCount = JsonFields::optionalInteger(object, "question_count").value_or(0);
    quizSet.accessType = JsonFields::optionalText(object, "access_type").value_or(QString());
    // None of these is stored, yet a wrong type in one still fails the whole record.
    for (const char *key : {"status", "created_at", "folder_name", "folder_icon_path"})
        (void)JsonFields::optionalText(object, key);
    return quizSet;
}
