#include "view_model/catalogue/picked_icon.h"

#include "utils/image_compressor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace PickedIcon {

namespace {
// Icons are shown at most a few dozen pixels wide; this keeps them sharp on dense screens
// while a camera picture stays far below what the backend accepts.
constexpr int kMaxDimension = 512;
constexpr int kQuality = 85;
} // namespace

QString localPath(const QUrl &picked)
{
    if (picked.isEmpty())
        return {};
    if (picked.isLocalFile())
        return picked.toLocalFile();
    // A plain path handed over as text.
    return picked.scheme().isEmpty() ? picked.path() : QString();
}

std::optional<Copy> compress(const QString &sourcePath, const QString &folderPrefix, const QLoggingCategory &log)
{
    if (sourcePath.isEmpty())
        return std::nullopt;
    const auto folderPtr = folderPrefix.isEmpty()
        ? std::make_unique<QTemporaryDir>()
        : std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + folderPrefix + QStringLiteral("XXXXXX"));
    QTemporaryDir &folder = *folderPtr;
    if (!folder.isValid()) {
        qCWarning(log) << "no temporary folder for the icon:" << folder.errorString();
        return std::nullopt;
    }
    const QString target = folder.filePath(
        QStringLiteral("icon_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch()));
    if (!ImageCompressor::compressToJpeg(sourcePath, target, kQuality, kMaxDimension)) {
        qCWarning(log) << "icon not used: it could not be re-encoded as JPEG";
        return std::nullopt;
    }
    QFile written(target);
    if (!written.open(QIODevice::ReadOnly)) {
        qCWarning(log) << "icon copy unreadable:" << written.errorString();
        return std::nullopt;
    }
    Copy copy{target, written.readAll()};
    // The copy stays until the form is cleared.
    folder.setAutoRemove(false);
    return copy;
}

void removeCopy(const QString &path, const QLoggingCategory &log)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.exists() && !file.remove()) {
        qCWarning(log) << "temporary icon copy not deleted:" << file.errorString();
        return;
    }
    // Only removes the folder when nothing else is in it.
    QDir().rmdir(QFileInfo(path).absolutePath());
}

QString dataUri(const QByteArray &jpegBytes)
{
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpegBytes.toBase64());
}

} // namespace PickedIcon
