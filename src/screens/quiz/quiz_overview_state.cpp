/*
 * Runs one quiz attempt from the number grid: startQuiz() opens the attempt, starts the countdown
 * and asks for question 1, and submitQuiz() ends it, called by the page or by the timer's timeUp.
 * Both are coroutines guarded by flags: m_startingQuiz and m_submitting turn away a second call
 * while the first waits, and m_left silences whatever resumes after leave(). The tile states and
 * holdsVideo() are worked out from the session at each read, so no copy of them has to be kept in
 * step.
 */
#include "screens/quiz/quiz_overview_state.h"

#include "screens/quiz/quiz_question_page_state.h"
#include "screens/quiz/screen_orientation.h"

#include <algorithm>

QuizOverviewState::QuizOverviewState(QObject *parent)
    : QuizOverviewState(std::make_unique<TimerTickSource>(), parent)
{
}

QuizOverviewState::QuizOverviewState(std::unique_ptr<QuizTickSource> ticks, QObject *parent)
    : QuizSessionState(parent)
    , m_timer(std::make_unique<QuizTimer>(std::move(ticks)))
{
    ScreenOrientation::instance().preferLandscape();
    connect(m_timer.get(), &QuizTimer::timeUp, this, &QuizOverviewState::onTimeUp);
}

QuizOverviewState::~QuizOverviewState()
{
    // Covers an overview that is destroyed without a leave() call; after one, this does nothing.
    leave();
}

void QuizOverviewState::setQuizSetId(int id)
{
    if (m_quizSetId == id)
        return;
    m_quizSetId = id;
    Q_EMIT changed();
}

QString QuizOverviewState::startLabel() const
{
    return m_quizStarted ? QStringLiteral("Quiz Started ✓") : QStringLiteral("Start Quiz");
}

QCoro::Task<> QuizOverviewState::startQuiz()
{
    if (m_quizStarted || m_startingQuiz || m_left || !viewModel())
        co_return;
    // The overview may be destroyed while the coroutine waits. After the wait self is tested
    // before m_left, because m_left is a member and would be gone too.
    QPointer<QuizOverviewState> self(this);
    m_startingQuiz = true;
    Q_EMIT changed();
    if (viewModel()->questions().isEmpty()) {
        // Cleared here and after a failed attempt, so that canStart() is true again and the
        // learner can retry.
        m_startingQuiz = false;
        Q_EMIT changed();
        Q_EMIT message(QStringLiteral("Questions not loaded yet. Please wait."));
        co_return;
    }
    const bool started = co_await viewModel()->startQuizAttempt(m_quizSetId);
    if (!self || m_left)
        co_return;
    m_startingQuiz = false;
    if (!started) {
        Q_EMIT changed();
        Q_EMIT message(QStringLiteral("Failed to start quiz. Please retry."));
        co_return;
    }
    // Set before openQuestion is sent: submitQuiz() and openNumber() both depend on it, and a
    // timeUp without it would submit nothing.
    m_quizStarted = true;
    m_timer->start();
    Q_EMIT changed();
    Q_EMIT openQuestion(1);
}

void QuizOverviewState::openNumber(int displayNumber)
{
    if (m_quizStarted)
        Q_EMIT openQuestion(displayNumber);
    else
        startQuiz();
}

QuizOverviewState::TileState QuizOverviewState::tileState(int displayNumber) const
{
    if (!viewModel())
        return TileState::NotVisited;
    const auto index = viewModel()->displayToIndex().constFind(displayNumber);
    // An answer outranks a visit: a number both attended and answered is Answered.
    if (index != viewModel()->displayToIndex().constEnd() && viewModel()->answerFor(*index))
        return TileState::Answered;
    return viewModel()->isAttended(displayNumber) ? TileState::Attended : TileState::NotVisited;
}

QVariantList QuizOverviewState::tiles() const
{
    QVariantList states;
    const int count = viewModel() ? viewModel()->numberedCount() : 0;
    for (int number = 1; number <= count; ++number)
        states.append(int(tileState(number)));
    return states;
}

bool QuizOverviewState::holdsVideo() const
{
    if (!viewModel())
        return false;
    const auto isVideo = [](const QString &path) {
        return !path.isEmpty() && QuizQuestionPageState::kindOf(path) == QuizQuestionPageState::MediaKind::Video;
    };
    const QList<UserQuizQuestion> &questions = viewModel()->questions();
    return std::any_of(questions.cbegin(), questions.cend(), [&](const UserQuizQuestion &question) {
        return isVideo(question.questionFile) || std::any_of(question.choiceFilePaths.cbegin(), question.choiceFilePaths.cend(), isVideo);
    });
}

void QuizOverviewState::onTimeUp()
{
    if (m_left)
        return;
    Q_EMIT message(QStringLiteral("Time is up! Submitting..."));
    submitQuiz();
}

QCoro::Task<> QuizOverviewState::submitQuiz()
{
    // The confirmed button and the time-up may meet; the first one submits.
    if (!m_quizStarted || m_submitting || m_left || !viewModel())
        co_return;
    QPointer<QuizOverviewState> self(this);
    m_submitting = true;
    // The countdown is stopped and read before the wait, so the time the submission takes is not
    // counted.
    m_timer->stop();
    const int elapsed = m_timer->elapsedSeconds();
    Q_EMIT changed();
    const std::optional<Json> result = co_await viewModel()->submitQuiz(m_quizSetId);
    if (!self || m_left)
        co_return;
    Q_EMIT closeOverlays();
    // A submission without a result still leads to the results, with an invalid QVariant in its
    // place. m_submitting stays true, so this overview submits no second time.
    Q_EMIT showResults(elapsed, result ? JsonText::toVariant(*result) : QVariant());
}

void QuizOverviewState::leave()
{
    if (m_left)
        return;
    m_left = true;
    m_timer->stop();
    ScreenOrientation::instance().restoreAll();
}
