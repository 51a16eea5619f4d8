#pragma once

#include "model/access/user_granted_file.h"
#include "view_model/paged_list_model.h"

// A learner's granted or not-granted files as QML sees them, with their roles.
class GrantedFileListModel : public RecordListModel<UserGrantedFile>
{
public:
    explicit GrantedFileListModel(QObject *parent = nullptr);
};
