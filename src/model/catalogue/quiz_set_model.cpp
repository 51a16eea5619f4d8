/*
 * Moves a quiz set between JSON and its record, and on to a map for QML. Reading supplies no
 * defaults and writing turns an absent field into null, so the difference between "not sent" and
 * "zero" or "false" survives both ways. A new field has to be added to both fromJson() and
 * toJson() to make the round trip.
 */
#include "model/catalogue/quiz_set_model.h"

#include "data/json_fields.h"
#include "model/catalogue/record_json.h"

QuizSetModel QuizSetModel::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a quiz set");
    QuizSetModel quizSet;
    quizSet.id = JsonFields::optionalInteger(object, "id");
    quizSet.folder_id = JsonFields::optionalInteger(object, "folder_id");
    quizSet.name = JsonFields::optionalText(object, "name");
    quizSet.description = JsonFields::optionalText(object, "description");
    quizSet.icon_path = JsonFields::optionalText(object, "icon_path");
    quizSet.access_type = JsonFields::optionalText(object, "access_type");
    quizSet.status = JsonFields::optionalText(object, "status");
    // The three numbers are stored as read; no range or relation between them is checked here.
    quizSet.question_count = JsonFields::optionalInteger(object, "question_count");
    quizSet.duration_minutes = JsonFields::optionalInteger(object, "duration_minutes");
    quizSet.passing_score = JsonFields::optionalInteger(object, "passing_score");
    // Read independently of status: neither value is derived from the other or compared with it.
    quizSet.is_published = JsonFields::optionalBool(object, "is_published");
    quizSet.created_at = JsonFields::optionalText(object, "created_at");
    return quizSet;
}

Json QuizSetModel::toJson() const
{
    // Keys are added in the order of the struct's fields.
    Json json = Json::object();
    json["id"] = RecordJson::value(id);
    json["folder_id"] = RecordJson::value(folder_id);
    json["name"] = RecordJson::value(name);
    json["description"] = RecordJson::value(description);
    json["icon_path"] = RecordJson::value(icon_path);
    json["access_type"] = RecordJson::value(access_type);
    json["status"] = RecordJson::value(status);
    json["question_count"] = RecordJson::value(question_count);
    json["duration_minutes"] = RecordJson::value(duration_minutes);
    json["passing_score"] = RecordJson::value(passing_score);
    json["is_published"] = RecordJson::value(is_published);
    json["created_at"] = RecordJson::value(created_at);
    return json;
}

QVariantMap QuizSetModel::toMap() const
{
    return JsonText::toVariant(toJson()).toMap();
}
