#include "model/browsing/public_folder.h"

#include "data/json_fields.h"

// A missing or null value gives the default; a value of another type fails the record.
PublicFolder PublicFolder::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a public folder");
    PublicFolder folder;
    folder.id = JsonFields::requiredInteger(object, "id");
    folder.name = JsonFields::optionalText(object, "name").value_or(QString());
    folder.iconPath = JsonFields::optionalText(object, "icon_path").value_or(QString());
    folder.fileCount = JsonFields::optionalInteger(object, "file_count").value_or(0);
    (void)JsonFields::optionalText(object, "created_at");
    return folder;
}
