#include "model/access/user_granted_file.h"

#include "data/json_fields.h"

UserGrantedFile UserGrantedFile::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a granted file");
    UserGrantedFile file;
    file.id = JsonFields::requiredNumberAsInteger(object, "id");
    file.name = JsonFields::requiredText(object, "name");
    file.filePath = JsonFields::requiredText(object, "file_path");
    file.iconPath = JsonFields::optionalText(object, "icon_path");
    file.accessType = JsonFields::requiredText(object, "access_type");
    (void)JsonFields::requiredText(object, "status");
    (void)JsonFields::requiredText(object, "created_at");
    file.folderId = JsonFields::requiredInteger(object, "folder_id");
    file.folderName = JsonFields::requiredText(object, "folder_name");
    (void)JsonFields::optionalText(object, "folder_icon_path");
    return file;
}
