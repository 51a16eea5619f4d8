#include "screens/quiz/user_quiz_load_page_state.h"

#include "utils/display_text.h"

#include <algorithm>
#include <cmath>

UserQuizLoadPageState::UserQuizLoadPageState(QObject *parent)
    : QObject(parent)
    , m_viewModel(new UserQuizViewModel(this))
{
    connect(m_viewModel, &UserQuizViewModel::changed, this, &UserQuizLoadPageState::onViewModelChanged);
}

UserQuizLoadPageState::~UserQuizLoadPageState()
{
    if (m_viewModel && !m_navigated)
        m_viewModel->dispose();
}

void UserQuizLoadPageState::setQuizSetId(int id)
{
    if (m_quizSetId == id)
        return;
    m_quizSetId = id;
    Q_EMIT changed();
}

void UserQuizLoadPageState::setQuizSetName(const QString &fullName)
{
    const QString name = DisplayText::clipped(fullName);
    if (m_quizSetName == name)
        return;
    m_quizSetName = name;
    Q_EMIT changed();
}

void UserQuizLoadPageState::load()
{
    if (m_viewModel)
        m_viewModel->load(m_quizSetId);
}

void UserQuizLoadPageState::retry()
{
    if (!m_viewModel || m_navigated)
        return;
    m_viewModel->reset();
    m_viewModel->load(m_quizSetId);
}

UserQuizViewModel *UserQuizLoadPageState::releaseViewModel()
{
    if (!m_viewModel)
        return nullptr;
    m_navigated = true;
    m_viewModel->disconnect(this);
    m_viewModel->setParent(nullptr);
    return m_viewModel;
}

void UserQuizLoadPageState::onViewModelChanged()
{
    Q_EMIT changed();
    if (!m_navigated && m_viewModel && m_viewModel->status() == QuizLoadStatus::ready) {
        m_navigated = true;
        Q_EMIT handOver();
    }
}

bool UserQuizLoadPageState::failed() const
{
    return m_viewModel && m_viewModel->status() == QuizLoadStatus::error;
}

double UserQuizLoadPageState::progress() const
{
    if (!m_viewModel)
        return 0;
    double fraction = 0;
    switch (m_viewModel->status()) {
    case QuizLoadStatus::fetchingQuestions:
        if (m_viewModel->totalPages() > 0)
            fraction = double(m_viewModel->pagesLoaded()) / m_viewModel->totalPages() * 0.5;
        break;
    case QuizLoadStatus::downloadingMedia:
        fraction = 0.5
            + 0.5 * (m_viewModel->totalMedia() == 0 ? 1.0
                                                    : double(m_viewModel->downloadedMedia()) / m_viewModel->totalMedia());
        break;
    case QuizLoadStatus::ready:
        fraction = 1;
        break;
    default:
        break;
    }
    return std::clamp(fraction, 0.0, 1.0);
}

QString UserQuizLoadPageState::percentText() const
{
    return QString::number(qRound(progress() * 100)) + u'%';
}

QString UserQuizLoadPageState::heading() const
{
    return m_viewModel && m_viewModel->status() == QuizLoadStatus::fetchingQuestions
        ? QStringLiteral("Fetching Questions")
        : QStringLiteral("Downloading Media");
}

bool UserQuizLoadPageState::downloading() const
{
    return m_viewModel && m_viewModel->status() == QuizLoadStatus::downloadingMedia;
}

QString UserQuizLoadPageState::questionsText() const
{
    const int count = m_viewModel ? m_viewModel->questionCount() : 0;
    return count > 0 ? QStringLiteral("%1 questions fetched").arg(count) : QString();
}

QString UserQuizLoadPageState::filesText() const
{
    if (!downloading() || m_viewModel->totalMedia() <= 0)
        return QString();
    return QStringLiteral("%1/%2 files").arg(m_viewModel->downloadedMedia()).arg(m_viewModel->totalMedia());
}

QString UserQuizLoadPageState::errorText() const
{
    const std::optional<QString> error = m_viewModel ? m_viewModel->errorMessage() : std::nullopt;
    return error.value_or(QStringLiteral("Unknown error"));
}
