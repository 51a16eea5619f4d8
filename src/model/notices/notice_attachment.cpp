/*
 * Reads and writes a notice attachment and derives what the notice screens show: URLs, name, size
 * and kind. Each derived value is worked out from the optional fields on every call, with
 * fallbacks where one field is absent. The kind tests accept either the MIME type or the result of
 * extension(), which itself prefers the file type to the name.
 */
#include "model/notices/notice_attachment.h"

#include "data/file_names.h"
#include "data/json_fields.h"
#include "endpoints/url_builder.h"
#include "model/notices/notice_fields.h"

#include <QStringList>

#include <cmath>

namespace {

using FileNames::lastSegment;

// An absent MIME type matches no prefix, which leaves the decision to the extension.
bool startsWith(const std::optional<QString> &mime, QLatin1String prefix)
{
    return mime && mime->startsWith(prefix, Qt::CaseSensitive);
}

// The comparison is exact, so the lists must be lower case like the result of extension().
bool attachmentExtensionIn(const std::optional<QString> &extension, std::initializer_list<const char *> list)
{
    if (!extension)
        return false;
    for (const char *candidate : list) {
        if (*extension == QLatin1String(candidate))
            return true;
    }
    return false;
}

// One decimal, halves rounded up: 1280 bytes read 1.3 KB.
QString oneDecimal(double value)
{
    // Adding 0.5 before floor does the rounding: 1280 / 1024 = 1.25 becomes 13.0, then 13, then
    // 1.3.
    return QString::number(std::floor(value * 10.0 + 0.5) / 10.0, 'f', 1);
}

} // namespace

NoticeAttachment NoticeAttachment::fromJson(const Json &json)
{
    // Called for its check alone; the fields below are read from json itself.
    JsonFields::object(json, "an attachment");
    NoticeAttachment attachment;
    attachment.id = NoticeFields::text(json, "id");
    // "name" is consulted only when "file_name" gives nothing. toJson() writes the result as
    // "file_name" in either case.
    attachment.fileName = NoticeFields::text(json, "file_name");
    if (!attachment.fileName)
        attachment.fileName = NoticeFields::text(json, "name");
    attachment.filePath = NoticeFields::text(json, "file_path");
    attachment.mimeType = NoticeFields::text(json, "mime_type");
    attachment.fileType = NoticeFields::text(json, "file_type");
    attachment.fileSize = JsonFields::optionalInteger(json, "file_size");
    return attachment;
}

Json NoticeAttachment::toJson() const
{
    // An absent field is written as null, so all six keys are present.
    return Json{
        {"id", NoticeFields::textOrNull(id)},
        {"file_name", NoticeFields::textOrNull(fileName)},
        {"file_path", NoticeFields::textOrNull(filePath)},
        {"mime_type", NoticeFields::textOrNull(mimeType)},
        {"file_type", NoticeFields::textOrNull(fileType)},
        {"file_size", fileSize ? Json(*fileSize) : Json(nullptr)},
    };
}

std::optional<QString> NoticeAttachment::fileUrl() const
{
    if (!filePath)
        return std::nullopt;
    // A path with no segment left after cleaning would name the resource folder itself.
    const QStringList segments = filePath->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // One ordinary segment is enough: "a/../b.png" passes, while "", "/" and "../." do not.
    const bool usable = std::any_of(segments.cbegin(), segments.cend(),
                                    [](const QString &segment) { return !UrlBuilder::isDotSegment(segment); });
    if (!usable)
        return std::nullopt;
    // Receives the stored path whole; the segments served only for the test above.
    return UrlBuilder::resource(*filePath);
}

std::optional<QString> NoticeAttachment::downloadUrl() const
{
    // An id that is only "." or ".." names no file of ours: the stored path serves instead.
    if (!id || UrlBuilder::isDotSegment(*id))
        return std::nullopt;
    return UrlBuilder::api({QStringLiteral("files"), *id, QStringLiteral("download")});
}

QString NoticeAttachment::displayName() const
{
    // Without a file name, a path such as "notices/2/plan.pdf" shows as "plan.pdf".
    if (fileName)
        return *fileName;
    if (filePath)
        return lastSegment(*filePath);
    return QStringLiteral("Attachment");
}

QString NoticeAttachment::sizeText(std::optional<qint64> bytes)
{
    if (!bytes)
        return QString();
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * 1024;
    // The unit follows from the byte count before any rounding: 1023 reads "1023 B" and 1024 reads
    // "1.0 KB".
    if (*bytes < kib)
        return QString::number(*bytes) + QStringLiteral(" B");
    if (*bytes < mib)
        return oneDecimal(double(*bytes) / double(kib)) + QStringLiteral(" KB");
    // The largest unit, so 5 GiB reads "5120.0 MB".
    return oneDecimal(double(*bytes) / double(mib)) + QStringLiteral(" MB");
}

QString NoticeAttachment::displaySize() const
{
    return sizeText(fileSize);
}

std::optional<QString> NoticeAttachment::extension() const
{
    // The file type wins over the name: "PDF" with the name "scan.png" gives "pdf".
    if (fileType)
        return fileType->toLower();
    const QString name = fileName ? *fileName : filePath ? lastSegment(*filePath) : QString();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "plan" and "plan." give nothing, while "a.tar.gz" gives "gz". FileModel::extension() differs
    // here, as it returns a text without a dot whole.
    if (dot < 0 || dot == name.size() - 1)
        return std::nullopt;
    return name.mid(dot + 1).toLower();
}

bool NoticeAttachment::isImage() const
{
    // Either sign is enough: "image/svg+xml" makes an image although "svg" is not listed.
    return startsWith(mimeType, QLatin1String("image/")) || attachmentExtensionIn(extension(), {"jpg", "jpeg", "png", "gif", "webp"});
}

bool NoticeAttachment::isAudio() const
{
    // An "ogg" file counts as audio only through its MIME type, as the list does not hold that
    // extension.
    return startsWith(mimeType, QLatin1String("audio/")) || attachmentExtensionIn(extension(), {"mp3", "wav", "aac", "m4a"});
}

bool NoticeAttachment::isVideo() const
{
    return startsWith(mimeType, QLatin1String("video/")) || attachmentExtensionIn(extension(), {"mp4", "mov", "avi", "mkv"});
}

bool NoticeAttachment::isPdf() const
{
    // The kinds can overlap: "image/png" with the name "a.pdf" and no file type is both an image
    // and a PDF, so a caller's order of tests matters.
    return (mimeType && *mimeType == QLatin1String("application/pdf")) || attachmentExtensionIn(extension(), {"pdf"});
}
