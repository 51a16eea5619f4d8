#include "data/storage/file_downloads.h"

#include "data/network/http_transport.h"
#include "data/network/network_api_service.h"
#include "endpoints/app_url.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroSignal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcDownloads, "ovik.downloads", QtWarningMsg)

namespace {

constexpr qsizetype kMaxNameLength = 120;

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

// The files of a shared folder that we wrote, by name, with the size and modification
// time they had then: a file changed or put there since is not ours to replace.
class WrittenFiles
{
public:
    explicit WrittenFiles(const QString &folder)
        : m_path(folder + QStringLiteral("/.ovik-downloads.json"))
    {
        if (QFileInfo(m_path).isSymLink())
            return;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_entries = QJsonDocument::fromJson(file.readAll()).object();
    }

    [[nodiscard]] bool isOurs(const QString &target) const
    {
        const QFileInfo info(target);
        const QJsonObject entry = m_entries.value(info.fileName()).toObject();
        return !entry.isEmpty() && entry.value(QStringLiteral("size")).toInteger(-1) == info.size()
            && entry.value(QStringLiteral("modified")).toInteger(-1) == info.lastModified().toMSecsSinceEpoch();
    }

    void record(const QString &target)
    {
        const QFileInfo info(target);
        m_entries.insert(info.fileName(), QJsonObject{{QStringLiteral("size"), info.size()},
                                                      {QStringLiteral("modified"),
                                                       info.lastModified().toMSecsSinceEpoch()}});
        if (QFileInfo(m_path).isSymLink())
            return;
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QJsonDocument(m_entries).toJson(QJsonDocument::Compact));
            file.commit();
        }
    }

private:
    QString m_path;
    QJsonObject m_entries;
};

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
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format || c == QLatin1Char(':'))
            cleaned.append(QLatin1Char('_'));
        else
            cleaned.append(c);
    }
    cleaned = cleaned.trimmed();
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    if (cleaned.size() > kMaxNameLength) {
        const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && cleaned.size() - dot <= 10 ? cleaned.mid(dot) : QString();
        cleaned = cleaned.left(kMaxNameLength - extension.size()) + extension;
    }
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("download");
    return cleaned;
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
    std::optional<WrittenFiles> written;
    if (shared)
        written.emplace(dir);
    const auto taken = [&](const QString &path) {
        const QFileInfo info(path);
        if (info.isSymLink() || (info.exists() && !info.isFile()))
            return true;
        return written && info.exists() && !written->isOurs(path);
    };
    QString target = dir + QLatin1Char('/') + cleanFileName(suggestedName);
    // Never write through a link, nor replace something that is not a plain file (nor, in a
    // shared folder, a file that is not ours).
    for (int n = 1; taken(target); ++n) {
        const QFileInfo base(dir + QLatin1Char('/') + cleanFileName(suggestedName));
        const QString suffix = base.completeSuffix();
        target = dir + QLatin1Char('/') + base.baseName() + QStringLiteral(" (%1)").arg(n)
            + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    const DownloadResult result = co_await downloadTo(url, target, options);
    if (result.saved() && written)
        written->record(target);
    co_return result;
}

QCoro::Task<DownloadResult> FileDownloads::downloadTo(QUrl url, QString target, DownloadOptions options)
{
    if (!url.isValid() || !AppUrl::isSecureOrLoopback(url))
        co_return failed(QStringLiteral("Refusing to download from %1").arg(url.toDisplayString()));
    // QSaveFile would follow a link to its target: a link in the way goes first.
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
        co_return DownloadResult{DownloadResult::Outcome::Cancelled, {}, {}, 0};

    auto file = std::make_unique<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly))
        co_return failed(QStringLiteral("Cannot write %1: %2").arg(target, file->errorString()));

    QNetworkReply *reply = HttpTransport::manager().get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });

    bool stalled = false;
    bool tooLarge = false;
    bool writeFailed = false;
    bool userCancelled = false;
    qint64 received = 0;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(options.stallTimeout);
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(&stall, &QTimer::timeout, reply, [&] {
        stalled = true;
        reply->abort();
    });
    connections << QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        stall.start();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray chunk = reply->readAll();
        if (status < 200 || status >= 300)
            return;
        received += chunk.size();
        if (options.maxBytes && received > *options.maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (file->write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    });
    if (cancellation) {
        connections << QObject::connect(cancellation, &DownloadCancellation::cancelled, reply, [&] {
            userCancelled = true;
            reply->abort();
        });
    }
    stall.start();
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    stall.stop();
    // The handlers reach this frame's locals: none may run once it is gone.
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    if (const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
        !rest.isEmpty() && !stalled && !tooLarge && !userCancelled) {
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (code >= 200 && code < 300) {
            received += rest.size();
            if (options.maxBytes && received > *options.maxBytes)
                tooLarge = true;
            else if (file->write(rest) != rest.size())
                writeFailed = true;
        }
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (userCancelled) {
        file->cancelWriting();
        co_return DownloadResult{DownloadResult::Outcome::Cancelled, {}, {}, status};
    }
    if (stalled || tooLarge || writeFailed || reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        file->cancelWriting();
        if (stalled)
            co_return failed(QStringLiteral("The download stopped: no data for %1 seconds")
                                 .arg(double(options.stallTimeout.count()) / 1000.0));
        if (tooLarge)
            co_return failed(QStringLiteral("The file is larger than allowed"));
        if (writeFailed)
            co_return failed(QStringLiteral("Cannot write %1").arg(target));
        if (status != 0 && (status < 200 || status >= 300))
            co_return failed(QStringLiteral("Download failed (HTTP %1)").arg(status), status);
        co_return failed(reply->errorString(), status);
    }
    // A link may have appeared while we were writing: the rename would replace it, not
    // follow it, but never leave a link named like our file either.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    if (!file->commit())
        co_return failed(QStringLiteral("Cannot save %1: %2").arg(target, file->errorString()));
    qCDebug(lcDownloads) << "saved" << received << "bytes";
    co_return DownloadResult{DownloadResult::Outcome::Saved, target, {}, status};
}
