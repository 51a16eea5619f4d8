#include "screens/authoring/picked_media_file.h"

#include "data/app_exception.h"
#include "screens/authoring/question_files.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPickedMedia, "ovik.authoring.media", QtInfoMsg)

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
        qCDebug(lcPickedMedia).noquote() << "picked media could not be written:" << errorText(error);
        m_failed = true;
    }
    Q_EMIT stateChanged();
}
