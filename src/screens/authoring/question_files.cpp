#include "screens/authoring/question_files.h"

#include "data/app_exception.h"
#include "data/storage/file_downloads.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace QuestionFiles {

QString nameFor(const QUrl &url, const QString &suggestedName)
{
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex().left(16);
    return QString::fromLatin1(hash) + QLatin1Char('_') + FileDownloads::cleanFileName(suggestedName);
}

QString storeBytes(const QByteArray &bytes, const QString &suggestedName)
{
    const QString folder = FileDownloads::folder(kSubfolder);
    if (folder.isEmpty())
        throw HttpClientError(QStringLiteral("The downloads folder cannot be prepared"));
    const QString name = FileDownloads::cleanFileName(suggestedName);
    QString path;
    for (int attempt = 0; attempt < 16 && path.isEmpty(); ++attempt) {
        const QString candidate = folder + QLatin1Char('/')
            + QString::number(QRandomGenerator::system()->generate64(), 16) + QLatin1Char('_') + name;
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            path = candidate;
    }
    if (path.isEmpty())
        throw HttpClientError(QStringLiteral("No free file name for ") + name);
    // A new name, written to a temporary file renamed into place: never over another file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw HttpClientError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return path;
}

} // namespace QuestionFiles
