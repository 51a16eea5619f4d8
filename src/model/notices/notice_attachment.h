#pragma once

#include "data/json.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A file attached to a notice, as the notice list sends it, with the values the notice
// screens derive from it: its URLs, a name and size to show, and its kind.
class NoticeAttachment
{
    Q_GADGET
    QML_VALUE_TYPE(noticeAttachment)
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(bool hasId READ hasId CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString displaySize READ displaySize CONSTANT)
    Q_PROPERTY(QString fileUrl READ fileUrlText CONSTANT)
    Q_PROPERTY(QString downloadUrl READ downloadUrlText CONSTANT)
    Q_PROPERTY(QString fileType READ fileTypeText CONSTANT)
    Q_PROPERTY(bool isImage READ isImage CONSTANT)
    Q_PROPERTY(bool isAudio READ isAudio CONSTANT)
    Q_PROPERTY(bool isVideo READ isVideo CONSTANT)
    Q_PROPERTY(bool isPdf READ isPdf CONSTANT)

public:
    std::optional<QString> id;
    std::optional<QString> fileName;
    std::optional<QString> filePath;
    std::optional<QString> mimeType;
    std::optional<QString> fileType;
    std::optional<qint64> fileSize;

    // Throws FormatError when "file_size" holds anything but an integer or null.
    [[nodiscard]] static NoticeAttachment fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    // {base}/api/res/<file_path>; nothing without a usable path.
    [[nodiscard]] std::optional<QString> fileUrl() const;
    // {base}/api/files/<id>/download; nothing without an id.
    [[nodiscard]] std::optional<QString> downloadUrl() const;
    [[nodiscard]] QString displayName() const;
    // "512 B", "1.5 KB", "2.0 MB"; "" without a size.
    [[nodiscard]] QString displaySize() const;
    [[nodiscard]] bool isImage() const;
    [[nodiscard]] bool isAudio() const;
    [[nodiscard]] bool isVideo() const;
    [[nodiscard]] bool isPdf() const;
    // The lower-cased type word or name extension that the kind tests read.
    [[nodiscard]] std::optional<QString> extension() const;

    [[nodiscard]] static QString sizeText(std::optional<qint64> bytes);

    [[nodiscard]] QString idText() const { return id.value_or(QString()); }
    [[nodiscard]] bool hasId() const { return id.has_value(); }
    [[nodiscard]] QString fileUrlText() const { return fileUrl().value_or(QString()); }
    [[nodiscard]] QString downloadUrlText() const { return downloadUrl().value_or(QString()); }
    [[nodiscard]] QString fileTypeText() const { return fileType.value_or(QString()); }
};

Q_DECLARE_METATYPE(NoticeAttachment)
