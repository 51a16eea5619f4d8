/*
 * Starts a quiz session, follows its loading and turns the view model's status and counts into the
 * texts and progress the page shows. Each change of the view model is passed on as the page's own;
 * the first one that finds it ready hands over, once, to the next page. From then on this page no
 * longer listens, retries or disposes. In the methods below, a local named session is the view
 * model, not the QuizSession.
 */
#include "screens/quiz/user_quiz_load_page_state.h"

#include "utils/display_text.h"

#include <algorithm>
#include <cmath>

UserQuizLoadPageState::UserQuizLoadPageState(QObject *parent)
    : QObject(parent)
    , m_session(new QuizSession)
{
    // Without a holder the session would not be deleted when this page goes.
    m_session->hold(this);
    connect(m_session->viewModel(), &UserQuizViewModel::changed, this, &UserQuizLoadPageState::onViewModelChanged);
}

UserQuizLoadPageState::~UserQuizLoadPageState()
{
    // Without a page after this one the session ends with it (when this was its last
    // holder); disposed first, the pending load says and sends nothing more.
    if (m_session && !m_navigated)
        m_session->viewModel()->dispose();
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
    if (DisplayText::assignClipped(m_quizSetName, fullName))
        Q_EMIT changed();
}

void UserQuizLoadPageState::load()
{
    if (UserQuizViewModel *session = viewModel())
        session->load(m_quizSetId);
}

void UserQuizLoadPageState::retry()
{
    UserQuizViewModel *session = viewModel();
    // After the hand-over another page may be using the view model, so it is not reset under it.
    if (!session || m_navigated)
        return;
    session->reset();
    session->load(m_quizSetId);
}

void UserQuizLoadPageState::onViewModelChanged()
{
    // Sent before the hand-over, so the page can show the finished state first.
    Q_EMIT changed();
    UserQuizViewModel *session = viewModel();
    if (!m_navigated && session && session->status() == QuizLoadStatus::ready) {
        // Set before the signal, so a change made by its handlers cannot hand over again, and the
        // destructor leaves the view model undisposed.
        m_navigated = true;
        session->disconnect(this);
        Q_EMIT handOver();
    }
}

bool UserQuizLoadPageState::failed() const
{
    return viewModel() && viewModel()->status() == QuizLoadStatus::error;
}

double UserQuizLoadPageState::progress() const
{
    const UserQuizViewModel *session = viewModel();
    if (!session)
        return 0;
    double fraction = 0;
    switch (session->status()) {
    case QuizLoadStatus::fetchingQuestions:
        // Pages fill the first half: 3 of 4 give 0.375. While the total is still 0 the bar stays
        // empty, which also avoids dividing by zero.
        if (session->totalPages() > 0)
            fraction = double(session->pagesLoaded()) / session->totalPages() * 0.5;
        break;
    case QuizLoadStatus::downloadingMedia:
        // Files fill the second half: 1 of 4 gives 0.625. With no media at all it counts as
        // complete.
        fraction = 0.5
            + 0.5 * (session->totalMedia() == 0 ? 1.0 : double(session->downloadedMedia()) / session->totalMedia());
        break;
    case QuizLoadStatus::ready:
        fraction = 1;
        break;
    default:
        break;
    }
    // Keeps the bar in range should a count run past its total.
    return std::clamp(fraction, 0.0, 1.0);
}

QString UserQuizLoadPageState::percentText() const
{
    // Rounded to the nearest whole number: 0.375 shows as 38%.
    return QString::number(qRound(progress() * 100)) + u'%';
}

QString UserQuizLoadPageState::heading() const
{
    // Every other status, errors included, gets the second heading.
    return viewModel() && viewModel()->status() == QuizLoadStatus::fetchingQuestions
        ? QStringLiteral("Fetching Questions")
        : QStringLiteral("Downloading Media");
}

bool UserQuizLoadPageState::downloading() const
{
    return viewModel() && viewModel()->status() == QuizLoadStatus::downloadingMedia;
}

QString UserQuizLoadPageState::questionsText() const
{
    const int count = viewModel() ? viewModel()->questionCount() : 0;
    return count > 0 ? QStringLiteral("%1 questions fetched").arg(count) : QString();
}

QString UserQuizLoadPageState::filesText() const
{
    // downloading() is false without a view model, so the uses below need no check of their own.
    if (!downloading() || viewModel()->totalMedia() <= 0)
        return QString();
    return QStringLiteral("%1/%2 files").arg(viewModel()->downloadedMedia()).arg(viewModel()->totalMedia());
}

QString UserQuizLoadPageState::errorText() const
{
    const std::optional<QString> error = viewModel() ? viewModel()->errorMessage() : std::nullopt;
    // Used both when there is no view model and when it has no message.
    return error.value_or(QStringLiteral("Unknown error"));
}
