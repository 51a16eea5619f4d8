/*
 * Pairs role names with UserGrantedFile members and hands the table to the generic record model,
 * which the constructor only configures.
 */
#include "view_model/access/granted_file_list_model.h"

#include "view_model/record_roles.h"

namespace {

QList<RecordListModel<UserGrantedFile>::Role> fileRoles()
{
    using RecordRoles::clippedText;
    using RecordRoles::field;
    using File = UserGrantedFile;
    return {field("id", &File::id),           clippedText("name", &File::name),
            field("filePath", &File::filePath), field("iconPath", &File::iconPath),
            field("accessType", &File::accessType), field("folderId", &File::folderId),
            clippedText("folderName", &File::folderName)};
}

} // namespace

// The roles come from a free function because they are needed before the base class is
// constructed.
GrantedFileListModel::GrantedFileListModel(QObject *parent)
    : RecordListModel<UserGrantedFile>(fileRoles(), parent)
{
}
