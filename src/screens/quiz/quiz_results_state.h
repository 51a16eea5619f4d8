#pragma once

#include "screens/quiz/quiz_session_state.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the results page shows: the summary from the result map (a missing value counts
// as 0), the time used, one detail per numbered question when anything was answered,
// and whether the answers reached the backend, with the way to send them again.
class QuizResultsState : public QuizSessionState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int quizSetId READ quizSetId WRITE setQuizSetId NOTIFY changed)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds WRITE setElapsedSeconds NOTIFY changed)
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY changed)
    Q_PROPERTY(int percentage READ percentage NOTIFY changed)
    Q_PROPERTY(int score READ score NOTIFY changed)
    Q_PROPERTY(QString correctText READ correctText NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QVariantList details READ details NOTIFY changed)
    Q_PROPERTY(bool recorded READ recorded NOTIFY changed)
    Q_PROPERTY(QString notRecordedText READ notRecordedText NOTIFY changed)

public:
    using QuizSessionState::QuizSessionState;

    [[nodiscard]] int quizSetId() const { return m_quizSetId; }
    void setQuizSetId(int id);
    [[nodiscard]] int elapsedSeconds() const { return m_elapsedSeconds; }
    void setElapsedSeconds(int seconds);
    [[nodiscard]] QVariant result() const { return m_result; }
    void setResult(const QVariant &result);

    [[nodiscard]] int percentage() const { return value("percentage"); }
    [[nodiscard]] int score() const { return value("score"); }
    // correct_answers "/" total_questions
    [[nodiscard]] QString correctText() const;
    [[nodiscard]] QString timeText() const;
    // One map per numbered question, in display order: number, question, answer
    // ("" when not answered), answerText, right, correctAnswer. Empty when nothing
    // was answered.
    [[nodiscard]] QVariantList details() const;
    // The answers reached the backend (or there was nothing to record).
    [[nodiscard]] bool recorded() const;
    [[nodiscard]] QString notRecordedText() const;

    Q_INVOKABLE void sendAgain();

private:
    [[nodiscard]] int value(const char *key) const;

    int m_quizSetId = 0;
    int m_elapsedSeconds = 0;
    QVariant m_result;
};
