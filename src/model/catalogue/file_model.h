#pragma once

#include "data/json.h"
#include "model/catalogue/optional_value.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A file of a catalogue folder, with the values every file screen derives from it: the
// extension and kind, the kind's display name, the icon URL and the download URL. The
// derived values are computed on each read.
struct FileModel
{
    Q_GADGET
    QML_VALUE_TYPE(fileModel)
    Q_PROPERTY(QVariant id READ idValue)
    Q_PROPERTY(QVariant folder_id READ folderIdValue)
    Q_PROPERTY(QVariant name READ nameValue)
    Q_PROPERTY(QVariant access_type READ accessTypeValue)
    Q_PROPERTY(QVariant status READ statusValue)
    Q_PROPERTY(QVariant icon_path READ iconPathValue)
    Q_PROPERTY(QVariant file_path READ filePathValue)
    Q_PROPERTY(QVariant folder_name READ folderNameValue)
    Q_PROPERTY(QVariant folder_icon_path READ folderIconPathValue)
    Q_PROPERTY(QVariant created_at READ createdAtValue)
    Q_PROPERTY(QString extension READ extension)
    Q_PROPERTY(bool isPdf READ isPdf)
    Q_PROPERTY(bool isImage READ isImage)
    Q_PROPERTY(bool isAudio READ isAudio)
    Q_PROPERTY(bool isVideo READ isVideo)
    Q_PROPERTY(bool isDocument READ isDocument)
    Q_PROPERTY(QString fileTypeName READ fileTypeName)
    Q_PROPERTY(QString iconUrl READ iconUrlText)
    Q_PROPERTY(QString downloadUrl READ downloadUrl)

public:
    std::optional<qint64> id;
    std::optional<qint64> folder_id;
    std::optional<QString> name;
    // "all", "logged_in" or "private".
    std::optional<QString> access_type;
    // "active" or "inactive".
    std::optional<QString> status;
    std::optional<QString> icon_path;
    // Its extension decides the file kind.
    std::optional<QString> file_path;
    std::optional<QString> folder_name;
    std::optional<QString> folder_icon_path;
    // As the server writes it; never parsed.
    std::optional<QString> created_at;

    // Throws FormatError on a value of the wrong type.
    [[nodiscard]] static FileModel fromJson(const Json &json);
    // Every field in table order, absent values null.
    [[nodiscard]] Json toJson() const;
    Q_INVOKABLE [[nodiscard]] QVariantMap toMap() const;

    // The last "."-separated piece of file_path (of name when there is no path),
    // lower-cased: "docs/Week1.PDF" gives "pdf", a text without "." gives itself.
    [[nodiscard]] QString extension() const;
    [[nodiscard]] bool isPdf() const;
    [[nodiscard]] bool isImage() const;
    [[nodiscard]] bool isAudio() const;
    [[nodiscard]] bool isVideo() const;
    [[nodiscard]] bool isDocument() const;
    // "PDF", "Image", "Audio", "Video", "Document", else the extension upper-cased.
    [[nodiscard]] QString fileTypeName() const;
    // {base}/api/res/<icon_path>; nothing without an icon path.
    [[nodiscard]] std::optional<QString> iconUrl() const;
    [[nodiscard]] QString iconUrlText() const { return iconUrl().value_or(QString()); }
    // {base}/api/files/<id>/download; empty for a file without an id, which has nothing
    // to download.
    [[nodiscard]] QString downloadUrl() const;

    [[nodiscard]] QVariant idValue() const { return optionalValue(id); }
    [[nodiscard]] QVariant folderIdValue() const { return optionalValue(folder_id); }
    [[nodiscard]] QVariant nameValue() const { return optionalValue(name); }
    [[nodiscard]] QVariant accessTypeValue() const { return optionalValue(access_type); }
    [[nodiscard]] QVariant statusValue() const { return optionalValue(status); }
    [[nodiscard]] QVariant iconPathValue() const { return optionalValue(icon_path); }
    [[nodiscard]] QVariant filePathValue() const { return optionalValue(file_path); }
    [[nodiscard]] QVariant folderNameValue() const { return optionalValue(folder_name); }
    [[nodiscard]] QVariant folderIconPathValue() const { return optionalValue(folder_icon_path); }
    [[nodiscard]] QVariant createdAtValue() const { return optionalValue(created_at); }
};
