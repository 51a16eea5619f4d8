#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <optional>

// Icons picked for a folder, file or quiz set. Every icon is re-encoded as JPEG into a
// temporary copy of ours before it is used, so what is sent as JPEG is JPEG; the picked
// file itself is only read.
namespace PickedIcon {

struct Copy
{
    // icon_<milliseconds since the epoch>.jpg in a new folder under the system's temporary folder.
    QString path;
    QByteArray bytes;
};

// The local path of what a file dialog returned (a file URL or a plain path); empty
// when nothing was picked.
[[nodiscard]] QString localPath(const QUrl &picked);

// The picture at sourcePath as a JPEG copy in a new temporary folder whose name begins
// with folderPrefix (the whole name chosen by the platform when it is empty). Nothing,
// logged, when the source is not a readable picture or the copy cannot be written.
[[nodiscard]] std::optional<Copy> compress(const QString &sourcePath, const QString &folderPrefix,
                                           const QLoggingCategory &log);

// Deletes a copy that compress() made, and its folder once empty. A failure is logged and
// goes no further: a stale temporary file never fails the operation that cleans up.
void removeCopy(const QString &path, const QLoggingCategory &log);

// "data:image/jpeg;base64," followed by the standard Base64 text of the bytes.
[[nodiscard]] QString dataUri(const QByteArray &jpegBytes);

} // namespace PickedIcon
