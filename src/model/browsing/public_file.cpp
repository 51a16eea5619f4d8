/*
 * Builds a public file from one JSON object in a single pass, with each listed field's type
 * checked on the way. Of the stored fields only the icon path can stay absent; an absent text
 * otherwise becomes an empty string.
 */
#include "model/browsing/public_file.h"

#include "data/json_fields.h"

// A missing or null value gives the default; a value of another type fails the record.
PublicFile PublicFile::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a public file");
    PublicFile file;
    file.id = JsonFields::requiredInteger(object, "id");
    file.name = JsonFields::optionalText(object, "name").value_or(QString());
    file.filePath = JsonFields::optionalText(object, "file_path").value_or(QString());
    file.iconPath = JsonFields::optionalText(object, "icon_path");
    file.accessType = JsonFields::optionalText(object, "access_type").value_or(QString());
    file.status = JsonFields::optionalText(object, "status").value_or(QString());
    // Read for the type check alone; the values are dropped.
    for (const char *key : {"created_at", "folder_name", "folder_icon_path"})
        (void)JsonFields::optionalText(object, key);
    return file;
}
