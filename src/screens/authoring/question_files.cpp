#include "screens/authoring/question_files.h"

#include "data/app_exception.h"
#include "data/storage/file_downloads.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>

namespace QuestionFiles {

QString nameFor(const QUrl &url, const QString &suggestedName)
{
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex().left(16);
    return QString::fromLatin1(hash) + QLatin1Char('_') + FileDownloads::cleanFileName(suggestedName);
}

QCoro::Task<Fetched> fetch(QUrl url, QString suggestedName, std::optional<std::chrono::milliseconds> timeout)
{
    DownloadOptions options;
    options.subfolder = kSubfolder;
    // The whole download has its limit: a cancellation that a timer sets off.
    DownloadCancellation cancellation;
    QTimer deadline;
    if (timeout) {
        options.stallTimeout = std::min(options.stallTimeout, *timeout);
        options.cancellation = &cancellation;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &cancellation, &DownloadCancellation::cancel);
        deadline.start(*timeout);
    }
    const QString fileName = nameFor(url, suggestedName);
    const DownloadResult result = co_await FileDownloads::download(url, fileName, options);
    Fetched fetched{result.saved(), result.status, result.path, result.error};
    if (result.outcome == DownloadResult::Outcome::Cancelled)
        fetched.error = QStringLiteral("The download took longer than %1 seconds").arg(double(timeout->count()) / 1000.0);
    co_return fetched;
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
