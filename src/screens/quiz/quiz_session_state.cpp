#include "screens/quiz/quiz_session_state.h"

#include "utils/display_text.h"

void QuizSessionState::setSession(QuizSession *session)
{
    if (m_session == session)
        return;
    // Held before the old one is let go, which may end it.
    if (session)
        session->hold(this);
    QuizSession *previous = m_session;
    m_session = session;
    if (previous)
        previous->release(this);
    setViewModel(session ? session->viewModel() : nullptr);
}

void QuizSessionState::setViewModel(UserQuizViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        m_viewModel->disconnect(this);
    m_viewModel = viewModel;
    if (m_viewModel)
        connect(m_viewModel, &UserQuizViewModel::changed, this, &QuizSessionState::changed);
    Q_EMIT changed();
}

void QuizSessionState::setQuizSetName(const QString &fullName)
{
    // Laid out in the title bar of every quiz page: no more of the name than a bar shows.
    if (DisplayText::assignClipped(m_quizSetName, fullName))
        Q_EMIT changed();
}
