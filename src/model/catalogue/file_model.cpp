/*
 * Converts a catalogue file between JSON and its record, and derives its kind, label and URLs from
 * the stored fields. Each kind test goes through extension(), and fileTypeName() runs those tests
 * in turn to choose a label. Nothing derived is cached, so a changed field shows in the next call.
 */
#include "model/catalogue/file_model.h"

#include "data/file_names.h"
#include "data/json_fields.h"
#include "endpoints/url_builder.h"
#include "model/catalogue/record_json.h"

#include <QStringList>

namespace {

// Compares exactly, case included, so the lists must be lower case like the result of extension().
bool fileExtensionIn(const QString &extension, std::initializer_list<const char *> extensions)
{
    for (const char *candidate : extensions) {
        if (extension == QLatin1String(candidate))
            return true;
    }
    return false;
}

} // namespace

FileModel FileModel::fromJson(const Json &json)
{
    const Json &object = JsonFields::object(json, "a file");
    FileModel file;
    file.id = JsonFields::optionalInteger(object, "id");
    file.folder_id = JsonFields::optionalInteger(object, "folder_id");
    file.name = JsonFields::optionalText(object, "name");
    file.access_type = JsonFields::optionalText(object, "access_type");
    file.status = JsonFields::optionalText(object, "status");
    file.icon_path = JsonFields::optionalText(object, "icon_path");
    file.file_path = JsonFields::optionalText(object, "file_path");
    file.folder_name = JsonFields::optionalText(object, "folder_name");
    file.folder_icon_path = JsonFields::optionalText(object, "folder_icon_path");
    file.created_at = JsonFields::optionalText(object, "created_at");
    return file;
}

Json FileModel::toJson() const
{
    Json json = Json::object();
    json["id"] = RecordJson::value(id);
    json["folder_id"] = RecordJson::value(folder_id);
    json["name"] = RecordJson::value(name);
    json["access_type"] = RecordJson::value(access_type);
    json["status"] = RecordJson::value(status);
    json["icon_path"] = RecordJson::value(icon_path);
    json["file_path"] = RecordJson::value(file_path);
    json["folder_name"] = RecordJson::value(folder_name);
    json["folder_icon_path"] = RecordJson::value(folder_icon_path);
    json["created_at"] = RecordJson::value(created_at);
    return json;
}

QVariantMap FileModel::toMap() const
{
    // Built from toJson(), so a key added there appears in the map too.
    return JsonText::toVariant(toJson()).toMap();
}

QString FileModel::extension() const
{
    // The name counts only when there is no path at all: an empty path gives "".
    const QString source = file_path ? *file_path : name.value_or(QString());
    // With the path "docs/a.mp3" and the name "b.pdf" the result is "mp3".
    return FileNames::extensionOf(source);
}

bool FileModel::isPdf() const
{
    return extension() == QLatin1String("pdf");
}

bool FileModel::isImage() const
{
    // An extension outside these lists, such as "bmp", has no kind, and fileTypeName() shows it as
    // "BMP".
    return fileExtensionIn(extension(), {"jpg", "jpeg", "png", "gif", "webp"});
}

bool FileModel::isAudio() const
{
    return fileExtensionIn(extension(), {"mp3", "wav", "aac", "ogg", "m4a"});
}

bool FileModel::isVideo() const
{
    return fileExtensionIn(extension(), {"mp4", "mov", "avi", "mkv"});
}

bool FileModel::isDocument() const
{
    return fileExtensionIn(extension(), {"doc", "docx", "txt", "rtf", "odt", "xls", "xlsx", "ppt", "pptx"});
}

QString FileModel::fileTypeName() const
{
    // The kind lists share no extension, so the order of these tests does not affect the label. An
    // extension added to two lists would make it matter.
    if (isPdf())
        return QStringLiteral("PDF");
    if (isImage())
        return QStringLiteral("Image");
    if (isAudio())
        return QStringLiteral("Audio");
    if (isVideo())
        return QStringLiteral("Video");
    if (isDocument())
        return QStringLiteral("Document");
    return extension().toUpper();
}

std::optional<QString> FileModel::iconUrl() const
{
    // An empty path counts as absent, because it names no icon.
    if (!icon_path || icon_path->isEmpty())
        return std::nullopt;
    return UrlBuilder::resource(*icon_path);
}

QString FileModel::downloadUrl() const
{
    // Tests presence, not value: an id of 0 still gives a URL.
    if (!id)
        return {};
    return UrlBuilder::api({QStringLiteral("files"), QString::number(*id), QStringLiteral("download")});
}
