#pragma once

#include "model/catalogue/quiz_set_model.h"
#include "view_model/catalogue/catalogue_lists.h"

// A list of the catalogue's quiz sets, with the catalogue's roles.
class QuizSetListModel : public RecordListModel<QuizSetModel>
{
public:
    explicit QuizSetListModel(QObject *parent = nullptr)
        : RecordListModel<QuizSetModel>(catalogueRoles<QuizSetModel>(), parent)
    {
    }
};
