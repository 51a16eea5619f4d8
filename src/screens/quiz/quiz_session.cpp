#include "screens/quiz/quiz_session.h"

#include <QQmlEngine>

QuizSession::QuizSession()
    : m_viewModel(new UserQuizViewModel(this))
{
    // Handed from page to page through QML, where the engine must not collect it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QuizSession::~QuizSession()
{
    m_viewModel->dispose();
}

void QuizSession::hold(QObject *holder)
{
    if (!holder || m_holders.contains(holder))
        return;
    m_holders.append(holder);
    connect(holder, &QObject::destroyed, this, [this](QObject *gone) { release(gone); });
}

void QuizSession::release(QObject *holder)
{
    if (!m_holders.removeOne(holder))
        return;
    disconnect(holder, &QObject::destroyed, this, nullptr);
    if (m_holders.isEmpty())
        delete this;
}
