#include "screens/quiz/quiz_session_state.h"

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

void QuizSessionState::takeOwnership()
{
    if (m_viewModel)
        m_viewModel->setParent(this);
}
