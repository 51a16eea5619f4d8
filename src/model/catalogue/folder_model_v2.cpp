/*
 * Reads a catalogue folder from JSON and writes it back as JSON or as a map for QML, keeping an
 * absent field distinct from an empty or zero one.
 */
#include "model/catalogue/folder_model_v2.h"

#include "data/json_fields.h"
#include "model/catalogue/record_json.h"

FolderModelv2 FolderModelv2::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a folder");
    FolderModelv2 folder;
    folder.name = JsonFields::optionalText(object, "name");
    folder.id = JsonFields::optionalInteger(object, "id");
    folder.icon_path = JsonFields::optionalText(object, "icon_path");
    // Stays absent when not sent, unlike in PublicFolder, where a missing count becomes 0.
    folder.file_count = JsonFields::optionalInteger(object, "file_count");
    (void)JsonFields::optionalInteger(object, "folderId");
    return folder;
}

Json FolderModelv2::toJson() const
{
    Json json = Json::object();
    json["name"] = RecordJson::value(name);
    json["id"] = RecordJson::value(id);
    json["icon_path"] = RecordJson::value(icon_path);
    json["file_count"] = RecordJson::value(file_count);
    return json;
}

QVariantMap FolderModelv2::toMap() const
{
    // Derived from toJson(), so both forms carry the same keys.
    return JsonText::toVariant(toJson()).toMap();
}
