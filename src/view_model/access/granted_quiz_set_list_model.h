#pragma once

#include "model/access/user_granted_quiz_set.h"
#include "view_model/paged_list_model.h"

// A learner's granted or not-granted quiz sets as QML sees them, with their roles.
class GrantedQuizSetListModel : public RecordListModel<UserGrantedQuizSet>
{
public:
    explicit GrantedQuizSetListModel(QObject *parent = nullptr);
};
