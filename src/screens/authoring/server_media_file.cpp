#include "screens/authoring/server_media_file.h"

#include "screens/authoring/question_files.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAuthoringMedia, "ovik.authoring.media", QtInfoMsg)

ServerMediaFile::ServerMediaFile(QObject *parent)
    : QObject(parent)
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
    if (m_loading)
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
    bool ok = false;
    QString localPath;
    QString failure;
    const QUrl url(m_url);
    const std::chrono::milliseconds limit(m_timeoutMs);
    const QuestionFiles::Fetched fetched = co_await QuestionFiles::fetch(url, name, limit);
    // Only a 200 answer is the file; another status plays nothing, silently.
    if (fetched.saved && fetched.status == 200) {
        localPath = fetched.localPath;
        ok = true;
    } else if (fetched.status == 0) {
        failure = fetched.error;
    }
    if (!self || revision != self->m_revision)
        co_return false;
    if (!failure.isEmpty())
        qCDebug(lcAuthoringMedia).noquote() << m_logName << "Error:" << failure;
    m_localPath = localPath;
    m_loading = false;
    Q_EMIT stateChanged();
    Q_EMIT prepared(ok);
    co_return ok;
}
