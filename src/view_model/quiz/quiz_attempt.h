#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "view_model/quiz/quiz_progress.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class QuizSetLoader;

// The attempt half of a quiz session, on the questions its loader holds: starts the
// attempt, collects answers and per-question times, scores locally and submits once,
// keeping what it sent so that a submission that was not recorded can be sent again.
class QuizAttempt : public QObject
{
    Q_OBJECT

public:
    QuizAttempt(QuizProgress &progress, QuizSetLoader &loader, QObject *parent = nullptr);

    // True once the backend started an attempt and its id is kept.
    QCoro::Task<bool> start(qint64 quizSetId);
    // {"result": {"score", "total_questions", "correct_answers", "percentage"}}, or nothing
    // when the session failed before the request or was disposed. A quiz is submitted
    // once: a second call sends nothing and gives the first call's result.
    QCoro::Task<std::optional<Json>> submit(qint64 quizSetId);
    // Sends the kept submission again after it was not recorded; true once recorded.
    QCoro::Task<bool> resend(qint64 quizSetId);

    void selectAnswer(int questionIndex, const QString &letter);
    void markAttended(int displayNumber);
    // Replaces the earlier value: a question's time is its latest visit.
    void recordTime(int questionIndex, int seconds);
    // A new load of the questions: the answers and visits of the earlier one go.
    void forgetAnswers();
    void clear();

    [[nodiscard]] std::optional<qint64> attemptId() const { return m_attemptId; }
    // Question index to letter, in the order questions were first answered.
    [[nodiscard]] QList<std::pair<int, QString>> answers() const;
    [[nodiscard]] std::optional<QString> answerFor(int questionIndex) const;
    [[nodiscard]] bool isAttended(int displayNumber) const { return m_attended.value(displayNumber, false); }
    [[nodiscard]] std::optional<int> timeSpentOn(int questionIndex) const;
    [[nodiscard]] bool submissionRecorded() const { return m_submissionRecorded; }
    [[nodiscard]] QString submissionError() const { return m_submissionError; }
    [[nodiscard]] bool isResending() const { return m_resending; }

    // The local result: the shown (numbered) questions are the total, and a letter is
    // right when it matches the correct one after trimming and upper-casing both.
    [[nodiscard]] Json localResult() const;
    [[nodiscard]] static bool isCorrectLetter(const QString &chosen, const QString &correct);
    // correct / total × 100, rounded half away from zero; 0 without questions.
    [[nodiscard]] static int percentage(int correct, int total);

Q_SIGNALS:
    void submissionFinished();

private:
    enum class Submission { notStarted, running, done };

    [[nodiscard]] bool stopped() const { return m_progress.isDisposed(); }
    [[nodiscard]] Json submissionBody() const;

    QuizProgress &m_progress;
    QuizSetLoader &m_loader;
    std::optional<qint64> m_attemptId;
    QHash<int, QString> m_answers;
    QList<int> m_answerOrder;
    QHash<int, bool> m_attended;
    QHash<int, int> m_timeSpent;

    Submission m_submission = Submission::notStarted;
    std::optional<Json> m_result;
    Json m_sentBody;
    bool m_submissionRecorded = false;
    QString m_submissionError;
    bool m_resending = false;

    NetworkApiService m_api;
};
