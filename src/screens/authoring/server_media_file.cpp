#include "screens/authoring/server_media_file.h"

#include "data/storage/file_downloads.h"
#include "screens/authoring/question_files.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAuthoringMedia, "ovik.authoring.media", QtInfoMsg)

ServerMediaFile::ServerMediaFile(QObject *parent)
    : QObject(parent)
    , m_flow(new DownloadFlow(this))
{
}

void ServerMediaFile::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    forget();
    Q_EMIT sourceChanged();
}

void ServerMediaFile::setFileName(const QString &name)
{
    if (m_fileName == name)
        return;
    m_fileName = name;
    forget();
    Q_EMIT sourceChanged();
}

void ServerMediaFile::setTimeout(int milliseconds)
{
    if (m_timeoutMs == milliseconds)
        return;
    m_timeoutMs = milliseconds;
    Q_EMIT timeoutChanged();
}

void ServerMediaFile::setLogName(const QString &name)
{
    if (m_logName == name)
        return;
    m_logName = name;
    Q_EMIT logNameChanged();
}

void ServerMediaFile::forget()
{
    // Another file: the old one's download is not wanted any more.
    m_flow->cancel();
    ++m_revision;
    m_localPath.clear();
    m_loading = false;
    Q_EMIT stateChanged();
}

void ServerMediaFile::prepare()
{
    prepareFile();
}

QCoro::Task<bool> ServerMediaFile::prepareFile()
{
    // The flow may still be ending the download of a file this player no longer shows.
    if (m_loading || m_flow->isRunning())
        co_return false;
    if (!m_localPath.isEmpty()) {
        Q_EMIT prepared(true);
        co_return true;
    }
    QPointer<ServerMediaFile> self(this);
    const quint64 revision = m_revision;
    const QString name = m_fileName.isEmpty() ? QUrl(m_url).fileName() : m_fileName;
    m_loading = true;
    Q_EMIT stateChanged();
    const QUrl url(m_url);
    DownloadRequest request{url, name, QuestionFiles::nameFor(url, name), {}, false};
    request.options.subfolder = QuestionFiles::kSubfolder;
    request.options.deadline = std::chrono::milliseconds(m_timeoutMs);
    const DownloadOutcome outcome = co_await m_flow->run(request);
    if (!self || revision != self->m_revision)
        co_return false;
    // Only a 200 answer is the file. Another status plays nothing, silently, and a cancel
    // leaves the player as it was; any other failure is logged.
    const int status = outcome.result.status;
    const bool ok = outcome.kind == DownloadOutcome::Kind::Saved && status == 200;
    if (outcome.kind == DownloadOutcome::Kind::Failed && (status == 0 || FileDownloads::isSavedStatus(status)))
        qCDebug(lcAuthoringMedia).noquote() << m_logName << "Error:" << outcome.result.error;
    m_localPath = ok ? outcome.path() : QString();
    m_loading = false;
    Q_EMIT stateChanged();
    Q_EMIT prepared(ok);
    co_return ok;
}
