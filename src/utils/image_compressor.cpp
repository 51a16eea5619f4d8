#include "utils/image_compressor.h"

#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcCompress, "ovik.image")

namespace ImageCompressor {

std::optional<QString> compressToJpeg(const QString &sourcePath, const QString &targetPath, int quality,
                                      int maxDimension)
{
    QImageReader reader(sourcePath);
    // Camera pictures carry their rotation in EXIF; the upload should look as the user saw it.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcCompress) << "not a readable picture:" << sourcePath << reader.errorString();
        return std::nullopt;
    }
    if (maxDimension > 0 && (image.width() > maxDimension || image.height() > maxDimension))
        image = image.scaled(maxDimension, maxDimension, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha: flatten transparent pictures onto white rather than black.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    if (!image.save(targetPath, "JPEG", quality)) {
        qCWarning(lcCompress) << "could not write" << targetPath;
        return std::nullopt;
    }
    return targetPath;
}

} // namespace ImageCompressor
