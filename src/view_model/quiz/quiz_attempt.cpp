/*
 * Carries one quiz attempt from its start on the backend to a recorded submission. start() keeps
 * the attempt id, the setters gather answers, visits and times by question, and submit() turns
 * them into a request body and a local score before it waits for the network. The reply decides
 * whether the submission counts as recorded, not what the score is. resend() posts the same kept
 * body again. The coroutines may outlive the object or the session, so they test the guard
 * pointer, then disposal, before they go on after a wait.
 */
#include "view_model/quiz/quiz_attempt.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/response_normalizer.h"
#include "data/signal_wait.h"
#include "view_model/quiz/quiz_set_loader.h"

#include <QPointer>

#include <cmath>
#include <coroutine>
#include <memory>
#include <utility>

// Both references are kept, not copied, so the progress and the loader must outlive the attempt.
QuizAttempt::QuizAttempt(QuizProgress &progress, QuizSetLoader &loader, QObject *parent)
    : QObject(parent)
    , m_progress(progress)
    , m_loader(loader)
{
}

void QuizAttempt::forgetAnswers()
{
    // The map and the order list are emptied together, because answers() and submissionBody() look
    // up each listed index in the map.
    m_answers.clear();
    m_answerOrder.clear();
    m_attended.clear();
}

void QuizAttempt::clear()
{
    m_attemptId.reset();
    forgetAnswers();
    m_timeSpent.clear();
    // Going back to notStarted is what lets submit() send again; while this is done, it just hands
    // back m_result.
    m_submission = Submission::notStarted;
    m_result.reset();
    m_sentBody = Json();
    m_submissionRecorded = false;
    m_submissionError.clear();
}

QList<std::pair<int, QString>> QuizAttempt::answers() const
{
    QList<std::pair<int, QString>> list;
    // Walks the order list because a QHash has no dependable order of its own.
    for (const int index : m_answerOrder)
        list.append({index, m_answers.value(index)});
    return list;
}

std::optional<QString> QuizAttempt::answerFor(int questionIndex) const
{
    const auto it = m_answers.constFind(questionIndex);
    // An unanswered question gives nothing, which keeps it apart from one answered with an empty
    // string.
    return it == m_answers.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<int> QuizAttempt::timeSpentOn(int questionIndex) const
{
    const auto it = m_timeSpent.constFind(questionIndex);
    // Nothing means no time was recorded, which differs from a recorded 0; submissionBody() sends
    // 0 for both.
    return it == m_timeSpent.constEnd() ? std::nullopt : std::optional<int>(*it);
}

void QuizAttempt::selectAnswer(int questionIndex, const QString &letter)
{
    if (stopped())
        return;
    // Must run before the insert below, or a new index would already be found and never listed.
    // Answering 4, then 2, then 4 again keeps the order 4, 2 and replaces only the letter of 4.
    if (!m_answers.contains(questionIndex))
        m_answerOrder.append(questionIndex);
    m_answers.insert(questionIndex, letter);
    m_progress.notify();
}

void QuizAttempt::markAttended(int displayNumber)
{
    if (stopped())
        return;
    // Keyed by display number, which starts at 1, whereas answers and times are keyed by question
    // index, which starts at 0.
    m_attended.insert(displayNumber, true);
    m_progress.notify();
}

void QuizAttempt::recordTime(int questionIndex, int seconds)
{
    if (stopped())
        return;
    // Unlike an answer or a visit, a recorded time does not notify the screens.
    m_timeSpent.insert(questionIndex, seconds);
}

QCoro::Task<bool> QuizAttempt::start(qint64 quizSetId)
{
    if (stopped())
        co_return false;
    // Refused before the status is touched, so the session stays as it was.
    if (m_loader.questions().isEmpty()) {
        qCWarning(lcQuiz) << "no questions loaded; the attempt is not started";
        co_return false;
    }
    // Becomes null if the attempt is destroyed during the wait below.
    QPointer<QuizAttempt> self(this);
    m_progress.setStatus(QuizLoadStatus::inProgress);
    m_progress.setMessage(QStringLiteral("Starting quiz..."));
    m_progress.notify();
    try {
        // Every loaded question counts here, numbered or not: the backend sizes the
        // attempt by what it sent.
        const Json body{{"question_count", m_loader.questions().size()}};
        const Json reply = co_await m_api.getPostApiResponse(quizSetActionUrl(quizSetId, "start"), body);
        // The order matters: stopped() reads a member, so it may run only once the object is known
        // to exist.
        if (!self || stopped())
            co_return false;
        // Thrown to the handler below, so a refusal by the backend ends the same way as a network
        // failure.
        if (!isSuccess(reply))
            throw QuizError(quizReplyMessage(reply, QStringLiteral("Failed to start quiz attempt")));
        const auto data = reply.find("data");
        // Points into reply, so it must not be used after reply goes out of scope.
        const Json *attempt = nullptr;
        if (data != reply.end() && data->is_object()) {
            const auto found = data->find("attempt");
            if (found != data->end() && found->is_object())
                attempt = &*found;
        }
        // A missing attempt object and an unusable id both end in the one error below.
        const std::optional<qint64> id = attempt ? JsonFields::optionalNumberAsInteger(*attempt, "id") : std::nullopt;
        if (!id)
            throw QuizError(QStringLiteral("Server did not return a valid attempt ID"));
        m_attemptId = id;
        m_progress.setMessage(QStringLiteral("Quiz in progress"));
        m_progress.notify();
        co_return true;
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        const QString text = errorText(error);
        qCWarning(lcQuiz) << "starting quiz set" << quizSetId << "failed:" << text;
        // A disposed session still gets the log line above, but its status is left alone.
        if (stopped())
            co_return false;
        m_progress.setStatus(QuizLoadStatus::error);
        m_progress.setError(text);
        m_progress.setMessage(QStringLiteral("Failed to start quiz: ") + text);
        m_progress.notify();
        co_return false;
    }
}

bool QuizAttempt::isCorrectLetter(const QString &chosen, const QString &correct)
{
    // For example, " b" matches "B".
    return chosen.trimmed().toUpper() == correct.trimmed().toUpper();
}

int QuizAttempt::percentage(int correct, int total)
{
    // Without this the division would give NaN, whose conversion to int is undefined. Otherwise 2
    // of 3 gives 66.67 and so 67.
    if (total <= 0)
        return 0;
    // This order of operations is part of the rule: 29 of 200 gives 14, not 15.
    return int(std::round(double(correct) / double(total) * 100.0));
}

Json QuizAttempt::localResult() const
{
    const QList<UserQuizQuestion> &questions = m_loader.questions();
    int correct = 0;
    // Goes through the numbered questions, not the answers, so an unanswered question counts
    // towards the total as not correct. With 10 questions loaded and 8 numbered, the total is 8.
    for (const int index : m_loader.displayToIndex()) {
        const auto answer = m_answers.constFind(index);
        if (answer != m_answers.constEnd() && isCorrectLetter(*answer, questions.at(index).correctAnswer))
            ++correct;
    }
    const int total = int(m_loader.displayToIndex().size());
    return Json{{"result",
                 {{"score", correct},
                  {"total_questions", total},
                  {"correct_answers", correct},
                  {"percentage", percentage(correct, total)}}}};
}

Json QuizAttempt::submissionBody() const
{
    const QList<UserQuizQuestion> &questions = m_loader.questions();
    Json list = Json::array();
    for (const int index : m_answerOrder) {
        // An index can come from any caller, and at() must not be given one outside the list.
        if (index < 0 || index >= questions.size())
            continue;
        list.push_back({{"question_id", questions.at(index).id},
                        {"answer", JsonText::toStd(m_answers.value(index))},
                        {"time_spent_seconds", m_timeSpent.value(index, 0)}});
    }
    Json body;
    // Without a started attempt the field is sent as null rather than left out.
    body["attempt_id"] = m_attemptId ? Json(*m_attemptId) : Json(nullptr);
    body["answers"] = std::move(list);
    return body;
}

// Scores first, then sends. A failed request still completes the quiz and returns the local
// result; submissionRecorded() and submissionError() tell whether it has to be sent again.
QCoro::Task<std::optional<Json>> QuizAttempt::submit(qint64 quizSetId)
{
    if (stopped())
        co_return std::nullopt;
    QPointer<QuizAttempt> self(this);
    if (m_submission == Submission::running) {
        qCWarning(lcQuiz) << "the quiz is being submitted already; waiting for that submission";
        // Also ends when the attempt goes first, as the running one then never says it has finished.
        co_await SignalWait(this, &QuizAttempt::submissionFinished);
        if (!self || stopped())
            co_return std::nullopt;
    }
    // A copy: QCoro moves from an lvalue handed to co_return.
    if (m_submission == Submission::done)
        co_return std::optional<Json>(m_result);

    // Set before the first notify() and the first wait, so a second call made meanwhile takes the
    // waiting branch above instead of sending twice.
    m_submission = Submission::running;
    std::optional<Json> outcome;
    try {
        m_progress.setStatus(QuizLoadStatus::submitting);
        m_progress.setMessage(QStringLiteral("Submitting quiz..."));
        m_progress.notify();
        // Body and score are taken from the same answers before the wait, so a letter chosen while
        // the request runs changes neither.
        m_sentBody = submissionBody();
        const Json result = localResult();

        // The inner handler keeps a network failure away from the outer one, which would show the
        // whole quiz as failed and return nothing.
        try {
            const Json reply = co_await m_api.getPostApiResponse(quizSetActionUrl(quizSetId, "submit"), m_sentBody);
            if (!self)
                co_return std::nullopt;
            m_submissionRecorded = isSuccess(reply);
            if (!m_submissionRecorded)
                m_submissionError = quizReplyMessage(reply, QStringLiteral("Failed to submit quiz"));
        } catch (const std::exception &error) {
            if (!self)
                co_return std::nullopt;
            m_submissionRecorded = false;
            m_submissionError = errorText(error);
        }
        if (!m_submissionRecorded)
            qCWarning(lcQuiz) << "the submission was not recorded:" << m_submissionError;

        // If the session was disposed during the request, outcome stays empty and the status is
        // not changed.
        if (!stopped()) {
            m_progress.setStatus(QuizLoadStatus::completed);
            m_progress.setMessage(QStringLiteral("Quiz completed!"));
            m_progress.notify();
            m_loader.removeMediaFiles();
            outcome = result;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return std::nullopt;
        const QString text = errorText(error);
        qCWarning(lcQuiz) << "submitting quiz set" << quizSetId << "failed:" << text;
        if (!stopped()) {
            m_progress.setStatus(QuizLoadStatus::error);
            m_progress.setError(text);
            m_progress.notify();
        }
    }
    // Result and state must be in place before the signal, since a waiting call resumes on it and
    // reads both. The state becomes done after a failure too, so a later call does not send. After
    // the signal only the local outcome is used.
    m_result = outcome;
    m_submission = Submission::done;
    Q_EMIT submissionFinished();
    co_return outcome;
}

QCoro::Task<bool> QuizAttempt::resend(qint64 quizSetId)
{
    // Gives true when the submission is recorded already, and false when none has finished or
    // another resend is running.
    if (stopped() || m_submission != Submission::done || m_submissionRecorded || m_resending)
        co_return m_submissionRecorded;
    QPointer<QuizAttempt> self(this);
    // Raised before the wait to keep a second resend out, and lowered below after success and
    // failure alike.
    m_resending = true;
    m_progress.notify();
    try {
        // The body kept by submit() goes out unchanged, so answers chosen since then are not in
        // it.
        const Json reply = co_await m_api.getPostApiResponse(quizSetActionUrl(quizSetId, "submit"), m_sentBody);
        if (!self)
            co_return false;
        m_submissionRecorded = isSuccess(reply);
        m_submissionError =
            m_submissionRecorded ? QString() : quizReplyMessage(reply, QStringLiteral("Failed to submit quiz"));
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        // m_submissionRecorded needs no change here: the check at the top let only false through.
        m_submissionError = errorText(error);
    }
    if (!m_submissionRecorded)
        qCWarning(lcQuiz) << "the submission is still not recorded:" << m_submissionError;
    m_resending = false;
    m_progress.notify();
    co_return m_submissionRecorded;
}
