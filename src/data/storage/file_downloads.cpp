#include "data/storage/file_downloads.h"

#include "data/network/http_transport.h"
#include "data/network/network_api_service.h"
#include "data/storage/background_save_file.h"
#include "endpoints/app_url.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroFuture>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcDownloads, "ovik.downloads", QtWarningMsg)

namespace {

// What a file name may take on the file systems we write to, in encoded bytes.
constexpr qsizetype kMaxNameBytes = 255;
// A numbered name (" (12)") must still fit, and so must the temporary name beside it.
constexpr qsizetype kNameReserveBytes = 12;
constexpr qsizetype kMaxExtensionLength = 10;
// A partial answer is not the whole file (we never ask for a range).
constexpr int kPartialStatus = 206;
// What the reply may hold unread, and what the writer may have queued before reading stops
// until it has caught up: together they bound a download's memory.
constexpr qint64 kReadBufferBytes = 1 << 20;
constexpr qint64 kQueuedHigh = 8 << 20;
constexpr qint64 kQueuedLow = 2 << 20;
// How often a paused download looks whether the writer has caught up.
constexpr std::chrono::milliseconds kResumePoll{5};
const QString kListName = QStringLiteral(".ovik-downloads.json");

QString &testRoot()
{
    static QString root;
    return root;
}

// Whether the folder at info's path, as it is now, is a real folder of ours: no link, and
// on Unix owned by this user.
bool isOwnFolder(QFileInfo &info)
{
    info.refresh();
    if (info.isSymLink() || !info.isDir())
        return false;
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return false;
#endif
    return true;
}

// Creates the folder private, or accepts an existing one that is a real folder of ours.
bool preparePrivate(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink())
        return false;
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
#ifdef Q_OS_UNIX
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
#else
        if (!QDir().mkdir(path))
            return false;
#endif
    }
    if (!isOwnFolder(info))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A folder that the user shares with us: a real folder of ours, its permissions left alone.
bool prepareShared(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink())
        return false;
    if (!info.exists() && !QDir().mkpath(path))
        return false;
    return isOwnFolder(info);
}

// The files of a download folder that we wrote, by name, with the item they came from and the
// size and modification time they had then: a file changed or put there since is not ours to
// replace, and neither is one that holds another item. The list is read afresh for every
// question and every entry, and each entry is written in one step on the interface thread,
// so downloads that overlap never lose each other's entries.
class WrittenFiles
{
public:
    explicit WrittenFiles(QString folder)
        : m_path(folder + QLatin1Char('/') + kListName)
    {
    }

    // Whether the file at target may be replaced by a download of source: in a shared folder
    // only a file that we wrote from that same source; in our private folders also a file
    // that no entry names (every file there is ours).
    [[nodiscard]] bool mayReplace(const QString &target, const QString &source, bool shared) const
    {
        const QFileInfo info(target);
        const QJsonObject entry = read().value(info.fileName()).toObject();
        if (entry.isEmpty())
            return !shared;
        return entry.value(QStringLiteral("source")).toString() == source
            && entry.value(QStringLiteral("size")).toInteger(-1) == info.size()
            && entry.value(QStringLiteral("modified")).toInteger(-1) == info.lastModified().toMSecsSinceEpoch();
    }

    void record(const QString &target, const QString &source) const
    {
        if (QFileInfo(m_path).isSymLink())
            return;
        const QFileInfo info(target);
        QJsonObject entries = read();
        entries.insert(info.fileName(), QJsonObject{{QStringLiteral("source"), source},
                                                    {QStringLiteral("size"), info.size()},
                                                    {QStringLiteral("modified"),
                                                     info.lastModified().toMSecsSinceEpoch()}});
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact));
            file.commit();
        }
    }

private:
    [[nodiscard]] QJsonObject read() const
    {
        if (QFileInfo(m_path).isSymLink())
            return {};
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString m_path;
};

// Targets of downloads still running, with the item each is for: a second item never takes
// a name that a running download is about to fill.
QHash<QString, QString> &pendingTargets()
{
    static QHash<QString, QString> targets;
    return targets;
}

// The longest start of text whose encoded form takes at most maxBytes, never splitting a
// surrogate pair.
QString cutToBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype step = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype width = QFile::encodeName(text.mid(end, step)).size();
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end += step;
    }
    return text.left(end);
}

// The name with " (n)" before its extension, still within the name's byte limit.
QString numbered(const QString &name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && name.size() - dot <= kMaxExtensionLength + 1;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    const QString base = hasExtension ? name.left(dot) : name;
    const QString number = QStringLiteral(" (%1)").arg(n);
    const qsizetype room = kMaxNameBytes - QFile::encodeName(extension + number).size();
    return cutToBytes(base, room) + number + extension;
}

// Whether the name ends in an extension of a type we know.
bool hasKnownType(const QString &name)
{
    return !QMimeDatabase().mimeTypesForFileName(name).isEmpty();
}

DownloadResult failed(QString error, int status = 0)
{
    DownloadResult result;
    result.outcome = DownloadResult::Outcome::Failed;
    result.error = std::move(error);
    result.status = status;
    return result;
}

} // namespace

void DownloadCancellation::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

bool FileDownloads::isSavedStatus(int status)
{
    return status / 100 == 2 && status != kPartialStatus;
}

void FileDownloads::setRootForTesting(const QString &root)
{
    testRoot() = root;
}

QString FileDownloads::folder(const QString &subfolder)
{
    QString root = testRoot();
    if (root.isEmpty()) {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (data.isEmpty())
            return {};
        root = data + QStringLiteral("/downloads");
    }
    if (!preparePrivate(root))
        return {};
    if (subfolder.isEmpty())
        return root;
    const QString path = root + QLatin1Char('/') + cleanFileName(subfolder);
    return preparePrivate(path) ? path : QString();
}

QString FileDownloads::cleanFileName(const QString &name)
{
    // Only what a file name cannot hold goes: letters and digits of every script stay.
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (reserved.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            cleaned.append(QLatin1Char('_'));
        else
            cleaned.append(c);
    }
    cleaned = cleaned.trimmed();
    if (std::all_of(cleaned.cbegin(), cleaned.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        return QStringLiteral("download");
    // A leading dot would hide the file.
    for (qsizetype i = 0; i < cleaned.size() && cleaned.at(i) == QLatin1Char('.'); ++i)
        cleaned[i] = QLatin1Char('_');
    const qsizetype limit = kMaxNameBytes - kNameReserveBytes;
    if (QFile::encodeName(cleaned).size() > limit) {
        const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
        const QString extension =
            dot > 0 && cleaned.size() - dot <= kMaxExtensionLength + 1 ? cleaned.mid(dot) : QString();
        cleaned = cutToBytes(cleaned.left(cleaned.size() - extension.size()),
                             limit - QFile::encodeName(extension).size())
            + extension;
    }
    return cleaned;
}

QString FileDownloads::nameWithType(const QString &name, const QString &typeFrom)
{
    const QString cleaned = cleanFileName(name);
    if (hasKnownType(cleaned))
        return cleaned;
    // Only the last segment of a path names the file: "docs.v2/report" has no extension.
    const QString last = typeFrom.mid(typeFrom.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : last.mid(dot + 1).toLower();
    if (extension.isEmpty() || extension.size() > kMaxExtensionLength
        || !hasKnownType(QStringLiteral("x.") + extension))
        return cleaned;
    return cleanFileName(cleaned + QLatin1Char('.') + extension);
}

QCoro::Task<DownloadResult> FileDownloads::download(QUrl url, QString suggestedName, DownloadOptions options)
{
    if (!url.isValid() || !AppUrl::isSecureOrLoopback(url))
        co_return failed(QStringLiteral("Refusing to download from %1").arg(url.toDisplayString()));
    const bool shared = !options.sharedFolder.isEmpty();
    const QString dir = shared ? (prepareShared(options.sharedFolder) ? options.sharedFolder : QString())
                               : folder(options.subfolder);
    if (dir.isEmpty())
        co_return failed(QStringLiteral("The downloads folder cannot be prepared"));
    const WrittenFiles written(dir);
    const QString source = url.toString(QUrl::FullyEncoded);
    // Never write through a link, nor replace something that is not a plain file, nor a file
    // that holds another item or that we did not write, nor a name another download fills.
    const auto taken = [&](const QString &path) {
        const auto pending = pendingTargets().constFind(path);
        if (pending != pendingTargets().cend() && *pending != source)
            return true;
        const QFileInfo info(path);
        if (info.isSymLink() || (info.exists() && !info.isFile()))
            return true;
        return info.exists() && !written.mayReplace(path, source, shared);
    };
    const auto freeName = [&](const QString &name) {
        QString target = dir + QLatin1Char('/') + name;
        for (int n = 1; taken(target); ++n)
            target = dir + QLatin1Char('/') + numbered(name, n);
        return target;
    };
    const QString name = cleanFileName(suggestedName);
    const QString target = freeName(name);
    pendingTargets().insert(target, source);
    DownloadResult result = co_await downloadTo(url, target, options);
    pendingTargets().remove(target);
    if (!result.saved())
        co_return result;
    // A name that says no type takes the one the answer gives, so that the file can be opened.
    if (!hasKnownType(name)) {
        const QMimeType type = QMimeDatabase().mimeTypeForName(result.contentType.section(QLatin1Char(';'), 0, 0).trimmed());
        const QString suffix = type.isValid() && !type.isDefault() ? type.preferredSuffix() : QString();
        if (!suffix.isEmpty()) {
            const QString typed = freeName(cleanFileName(name + QLatin1Char('.') + suffix));
            if (QFileInfo::exists(typed))
                QFile::remove(typed);
            if (QFile::rename(target, typed))
                result.path = typed;
        }
    }
    written.record(result.path, source);
    co_return result;
}

QCoro::Task<DownloadResult> FileDownloads::downloadTo(QUrl url, QString target, DownloadOptions options)
{
    if (!url.isValid() || !AppUrl::isSecureOrLoopback(url))
        co_return failed(QStringLiteral("Refusing to download from %1").arg(url.toDisplayString()));
    // The rename into place would replace a link, never follow it; but a link named like our
    // file is not left in the way either.
    if (QFileInfo(target).isSymLink() && !QFile::remove(target))
        co_return failed(QStringLiteral("Cannot remove the link at %1").arg(target));
    if (QFileInfo::exists(target) && !QFileInfo(target).isFile())
        co_return failed(QStringLiteral("Cannot write %1: not a file").arg(target));

    HeaderList headers;
    if (options.withSession)
        headers = co_await getAuthHeaders(url);
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QPointer<DownloadCancellation> cancellation = options.cancellation;
    if (cancellation && cancellation->isCancelled())
        co_return DownloadResult{DownloadResult::Outcome::Cancelled, {}, {}, 0, {}};

    auto file = std::make_unique<BackgroundSaveFile>(target, options.durable ? BackgroundSaveFile::Durability::Durable
                                                                             : BackgroundSaveFile::Durability::Cache);
    if (const std::optional<QString> problem = file->open())
        co_return failed(*problem);

    QNetworkReply *reply = HttpTransport::manager().get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });
    reply->setReadBufferSize(kReadBufferBytes);

    bool stalled = false;
    bool late = false;
    bool tooLarge = false;
    bool writeFailed = false;
    bool userCancelled = false;
    qint64 received = 0;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(options.stallTimeout);
    // Runs while the writer is behind: reading goes on once it has caught up.
    QTimer resume;
    resume.setInterval(kResumePoll);
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(&stall, &QTimer::timeout, reply, [&] {
        stalled = true;
        reply->abort();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connections << QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        late = true;
        reply->abort();
    });
    const auto tellProgress = [&] {
        if (!options.progress)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        options.progress(received, length.isValid() ? length.toLongLong() : -1);
    };
    const auto readSome = [&] {
        if (file->queuedBytes() > kQueuedHigh) {
            // The reply's bounded buffer fills and the socket is read no more meanwhile.
            stall.stop();
            resume.start();
            return;
        }
        resume.stop();
        stall.start();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray chunk = reply->readAll();
        if (!isSavedStatus(status))
            return;
        received += chunk.size();
        if (options.maxBytes && received > *options.maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (file->hasFailed()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        file->write(chunk);
        if (!chunk.isEmpty())
            tellProgress();
    };
    connections << QObject::connect(reply, &QNetworkReply::readyRead, reply, readSome);
    connections << QObject::connect(&resume, &QTimer::timeout, reply, [&] {
        if (file->queuedBytes() <= kQueuedLow)
            readSome();
    });
    if (cancellation) {
        connections << QObject::connect(cancellation, &DownloadCancellation::cancelled, reply, [&] {
            userCancelled = true;
            reply->abort();
        });
    }
    stall.start();
    if (options.deadline)
        deadline.start(*options.deadline);
    const HttpTransport::Wait how = co_await HttpTransport::untilFinished(reply);
    stall.stop();
    deadline.stop();
    resume.stop();
    // The handlers reach this frame's locals: none may run once it is gone.
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    if (how == HttpTransport::Wait::gone) {
        // Its manager took it (the application ends): nothing is left to read or delete.
        // The temporary file goes with `file`, whose destructor discards it without waiting.
        static_cast<void>(owner.release());
        co_return failed(HttpTransport::cancelled().text());
    }
    if (const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
        !rest.isEmpty() && !stalled && !late && !tooLarge && !userCancelled) {
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isSavedStatus(code)) {
            received += rest.size();
            if (options.maxBytes && received > *options.maxBytes)
                tooLarge = true;
            else
                file->write(rest);
            tellProgress();
        }
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (userCancelled) {
        co_await file->discard();
        co_return DownloadResult{DownloadResult::Outcome::Cancelled, {}, {}, status, {}};
    }
    // A body shorter than announced was cut off; an empty one is no file either.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool cutOff = announced.isValid() && announced.toLongLong() != received;
    const bool empty = received == 0;
    if (stalled || late || tooLarge || writeFailed || reply->error() != QNetworkReply::NoError
        || !isSavedStatus(status) || cutOff || empty) {
        const std::optional<QString> writeProblem = co_await file->discard();
        if (stalled)
            co_return failed(QStringLiteral("The download stopped: no data for %1 seconds")
                                 .arg(double(options.stallTimeout.count()) / 1000.0));
        if (late)
            co_return failed(QStringLiteral("The download took longer than %1 seconds")
                                 .arg(double(options.deadline->count()) / 1000.0));
        if (tooLarge)
            co_return failed(QStringLiteral("The file is larger than allowed"));
        if (writeFailed)
            co_return failed(writeProblem.value_or(QStringLiteral("Cannot write %1").arg(target)));
        if (status != 0 && !isSavedStatus(status))
            co_return failed(QStringLiteral("Download failed (HTTP %1)").arg(status), status);
        if (reply->error() != QNetworkReply::NoError)
            co_return failed(reply->errorString(), status);
        if (cutOff)
            co_return failed(QStringLiteral("The download ended early: %1 of %2 bytes")
                                 .arg(received)
                                 .arg(announced.toLongLong()),
                             status);
        co_return failed(QStringLiteral("The answer held no file"), status);
    }
    // A link that appeared while we were writing is replaced by the rename, not followed; a
    // write that failed after the last piece shows here.
    if (const std::optional<QString> problem = co_await file->commit())
        co_return failed(*problem);
    qCDebug(lcDownloads) << "saved" << received << "bytes";
    co_return DownloadResult{DownloadResult::Outcome::Saved, target, {}, status,
                             reply->header(QNetworkRequest::ContentTypeHeader).toString()};
}
