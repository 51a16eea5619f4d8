/*
 * Pairs role names with UserGrantedQuizSet members and hands the table to the generic record
 * model, which the constructor only configures.
 */
#include "view_model/access/granted_quiz_set_list_model.h"

#include "view_model/record_roles.h"

namespace {

QList<RecordListModel<UserGrantedQuizSet>::Role> quizSetRoles()
{
    using RecordRoles::clippedText;
    using RecordRoles::field;
    using QuizSet = UserGrantedQuizSet;
    // These strings are the names QML reads; renaming one breaks its bindings without a compile
    // error, while a renamed member fails to compile.
    return {field("id", &QuizSet::id),
            field("folderId", &QuizSet::folderId),
            clippedText("name", &QuizSet::name),
            field("iconPath", &QuizSet::iconPath),
            field("accessType", &QuizSet::accessType),
            field("questionCount", &QuizSet::questionCount),
            field("durationMinutes", &QuizSet::durationMinutes),
            clippedText("folderName", &QuizSet::folderName)};
}

} // namespace

GrantedQuizSetListModel::GrantedQuizSetListModel(QObject *parent)
    : RecordListModel<UserGrantedQuizSet>(quizSetRoles(), parent)
{
}
