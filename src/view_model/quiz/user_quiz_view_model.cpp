#include "view_model/quiz/user_quiz_view_model.h"

#include "data/json.h"

UserQuizViewModel::UserQuizViewModel(QObject *parent)
    : QObject(parent)
    , m_progress([this] { Q_EMIT changed(); })
    , m_loader(m_progress)
    , m_attempt(m_progress, m_loader)
{
    connect(&m_attempt, &QuizAttempt::submissionFinished, this, &UserQuizViewModel::submissionFinished);
}

UserQuizViewModel::~UserQuizViewModel()
{
    // The parts go before this object's pointers clear: their pending steps see this flag.
    m_progress.dispose();
}

void UserQuizViewModel::dispose()
{
    m_progress.dispose();
    disconnect(this, &UserQuizViewModel::changed, nullptr, nullptr);
}

void UserQuizViewModel::reset()
{
    if (isDisposed())
        return;
    m_progress.clear();
    m_loader.clear();
    m_attempt.clear();
    m_progress.notify();
}

QCoro::Task<> UserQuizViewModel::loadQuizSet(qint64 quizSetId)
{
    // A new load forgets the answers of the one before; a load already running keeps them.
    if (!isDisposed() && !m_loader.isLoading())
        m_attempt.forgetAnswers();
    return m_loader.load(quizSetId);
}

// ---- QML entry points ----

void UserQuizViewModel::load(qint64 quizSetId)
{
    loadQuizSet(quizSetId);
}

QCoro::QmlTask UserQuizViewModel::startAttempt(qint64 quizSetId)
{
    return startQuizAttempt(quizSetId);
}

QCoro::QmlTask UserQuizViewModel::submit(qint64 quizSetId)
{
    return [](UserQuizViewModel *self, qint64 id) -> QCoro::Task<QVariant> {
        const std::optional<Json> result = co_await self->submitQuiz(id);
        co_return result ? JsonText::toVariant(*result) : QVariant();
    }(this, quizSetId);
}

QCoro::QmlTask UserQuizViewModel::resend(qint64 quizSetId)
{
    return resendSubmission(quizSetId);
}
