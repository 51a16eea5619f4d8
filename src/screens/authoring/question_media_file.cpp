#include "screens/authoring/question_media_file.h"

#include "data/app_exception.h"
#include "screens/authoring/question_files.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"

#include <QLoggingCategory>
#include <QTimer>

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

PickedMediaFile::PickedMediaFile(QObject *parent)
    : QObject(parent)
{
}

void PickedMediaFile::setViewModel(NewQuizSetQuestionsViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel)
        connect(m_viewModel, &NewQuizSetQuestionsViewModel::changed, this, &PickedMediaFile::refresh);
    Q_EMIT sourceChanged();
    refresh();
}

void PickedMediaFile::setSlot(int slot)
{
    if (m_slot == slot)
        return;
    m_slot = slot;
    Q_EMIT sourceChanged();
    refresh();
}

void PickedMediaFile::setFileName(const QString &name)
{
    if (m_fileName == name)
        return;
    m_fileName = name;
    Q_EMIT sourceChanged();
    // Another name is another file, even over the same bytes.
    m_written.clear();
    refresh();
}

void PickedMediaFile::componentComplete()
{
    m_complete = true;
    refresh();
}

void PickedMediaFile::refresh()
{
    if (!m_complete || !m_viewModel)
        return;
    // A picked audio or video file plays from where it lies: nothing to write.
    if (const QString source = m_viewModel->attachmentSource(m_slot); !source.isEmpty()) {
        if (source == m_localPath)
            return;
        m_written.clear();
        m_localPath = source;
        m_failed = false;
        Q_EMIT stateChanged();
        return;
    }
    const QByteArray bytes = m_viewModel->attachmentBytes(m_slot);
    // Shared data: the same attachment is the same buffer, so this is cheap.
    if (bytes.isEmpty() || (bytes.constData() == m_written.constData() && bytes.size() == m_written.size()))
        return;
    m_written = bytes;
    m_localPath.clear();
    m_failed = false;
    Q_EMIT stateChanged();
    if (m_writePending)
        return;
    // Written after the frame that shows the player, not while it is being made.
    m_writePending = true;
    QTimer::singleShot(0, this, &PickedMediaFile::write);
}

void PickedMediaFile::write()
{
    m_writePending = false;
    try {
        m_localPath = QuestionFiles::storeBytes(m_written, m_fileName);
    } catch (const std::exception &error) {
        qCDebug(lcAuthoringMedia).noquote() << "picked media could not be written:" << errorText(error);
        m_failed = true;
    }
    Q_EMIT stateChanged();
}
