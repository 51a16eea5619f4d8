#include "screens/authoring/question_files.h"

#include "data/app_exception.h"
#include "data/network/http_transport.h"
#include "data/network/network_api_service.h"
#include "endpoints/url_builder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// <app data>/question-media, private to this user; a link or another user's folder is refused.
QString privateFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        throw HttpClientError(QStringLiteral("This system has no folder for the application's files"));
    const QString path = base + QStringLiteral("/question-media");
    QFileInfo info(path);
    if (!info.exists()) {
        if (!QDir().mkpath(base))
            throw HttpClientError(QStringLiteral("Cannot create ") + base);
#ifdef Q_OS_UNIX
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            throw HttpClientError(QStringLiteral("Cannot create ") + path);
#else
        if (!QDir().mkdir(path))
            throw HttpClientError(QStringLiteral("Cannot create ") + path);
#endif
        info.refresh();
    }
    if (info.isSymLink() || !info.isDir())
        throw HttpClientError(QStringLiteral("The media folder %1 is not a folder of ours").arg(path));
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        throw HttpClientError(QStringLiteral("The media folder %1 belongs to another user").arg(path));
#endif
    return path;
}

// The name with every character but ASCII letters, digits, "_", "-" and "." replaced by
// "_", never empty, never only dots.
QString cleanedName(const QString &name)
{
    QString cleaned;
    for (const QChar c : name.right(100)) {
        const char16_t u = c.unicode();
        const bool safe = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-' || u == '.';
        cleaned += safe ? c : QLatin1Char('_');
    }
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    return cleaned.isEmpty() ? QStringLiteral("file") : cleaned;
}

// A name that nothing in the folder has yet: two files called "a.mp3" never share one.
QString freshPath(const QString &suggestedName)
{
    const QString folder = privateFolder();
    const QString name = cleanedName(suggestedName);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString unique = QString::number(QRandomGenerator::system()->generate64(), 36);
        const QString path = folder + QLatin1Char('/') + unique + QLatin1Char('_') + name;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return path;
    }
    throw HttpClientError(QStringLiteral("No free file name for ") + name);
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes a temporary file and renames it into place: the file appears
    // complete or not at all, and a rename never follows a link.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw HttpClientError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw HttpClientError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

namespace QuestionFiles {

QCoro::Task<Fetched> fetch(QUrl url, QString suggestedName, std::optional<std::chrono::milliseconds> timeout)
{
    const QUrl target = HttpTransport::requestUrl(url.toString(QUrl::FullyEncoded));
    // The session goes only to the backend.
    HeaderList headers;
    if (UrlBuilder::isBackendUrl(target))
        headers = co_await getAuthHeaders();
    const HttpReply reply = co_await HttpTransport::send("GET", target, std::move(headers), {}, timeout);
    if (reply.status != 200)
        co_return Fetched{reply.status, {}};
    const QString path = freshPath(suggestedName);
    writeAtomically(path, reply.body);
    co_return Fetched{reply.status, path};
}

QString storeBytes(const QByteArray &bytes, const QString &suggestedName)
{
    const QString path = freshPath(suggestedName);
    writeAtomically(path, bytes);
    return path;
}

Opened open(const QString &localPath)
{
    static const QStringList openable{
        QStringLiteral("pdf"), QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("txt"),
        QStringLiteral("rtf"), QStringLiteral("odt"),  QStringLiteral("csv"),  QStringLiteral("png"),
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("webp"),
        QStringLiteral("mp3"), QStringLiteral("wav"),  QStringLiteral("ogg"),  QStringLiteral("m4a"),
        QStringLiteral("aac"), QStringLiteral("mp4"),  QStringLiteral("mov"),  QStringLiteral("avi"),
        QStringLiteral("mkv"), QStringLiteral("webm")};
    const QString extension = QFileInfo(localPath).suffix().toLower();
    if (!openable.contains(extension))
        return {false, QStringLiteral("This type of file is not opened here")};
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(localPath)))
        return {false, QStringLiteral("No application could open the file")};
    return {true, {}};
}

} // namespace QuestionFiles
