#include "model/access/user_granted_quiz_set.h"

#include "data/json_fields.h"

UserGrantedQuizSet UserGrantedQuizSet::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a granted quiz set");
    UserGrantedQuizSet quizSet;
    quizSet.id = JsonFields::requiredNumberAsInteger(object, "id");
    quizSet.folderId = JsonFields::requiredNumberAsInteger(object, "folder_id");
    quizSet.name = JsonFields::requiredText(object, "name");
    (void)JsonFields::optionalText(object, "description");
    quizSet.iconPath = JsonFields::optionalText(object, "icon_path");
    quizSet.accessType = JsonFields::requiredText(object, "access_type");
    (void)JsonFields::requiredText(object, "status");
    quizSet.questionCount = JsonFields::requiredNumberAsInteger(object, "question_count");
    (void)JsonFields::requiredNumber(object, "total_questions");
    quizSet.durationMinutes = JsonFields::requiredNumberAsInteger(object, "duration_minutes");
    (void)JsonFields::requiredNumber(object, "passing_score");
    (void)JsonFields::requiredBool(object, "is_published");
    quizSet.folderName = JsonFields::requiredText(object, "folder_name");
    (void)JsonFields::optionalText(object, "folder_icon_path");
    return quizSet;
}
