#pragma once

#include "model/catalogue/file_model.h"
#include "view_model/catalogue/catalogue_lists.h"

// A list of the catalogue's files, with the catalogue's roles.
class FileListModel : public RecordListModel<FileModel>
{
public:
    explicit FileListModel(QObject *parent = nullptr)
        : RecordListModel<FileModel>(catalogueRoles<FileModel>(), parent)
    {
    }
};
