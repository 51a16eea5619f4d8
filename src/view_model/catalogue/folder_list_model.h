#pragma once

#include "model/catalogue/folder_model_v2.h"
#include "view_model/catalogue/catalogue_lists.h"

// A list of the catalogue's folders, with the catalogue's roles.
class FolderListModel : public RecordListModel<FolderModelv2>
{
public:
    explicit FolderListModel(QObject *parent = nullptr)
        : RecordListModel<FolderModelv2>(catalogueRoles<FolderModelv2>(), parent)
    {
    }
};
