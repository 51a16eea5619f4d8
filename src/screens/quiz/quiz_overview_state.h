#pragma once

#include "screens/quiz/quiz_session_state.h"
#include "screens/quiz/quiz_timer.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

// The quiz overview's state: the countdown it owns and shares with the question pages,
// the start flow (attempt, then question 1), the number grid's tile states, and the one
// submission of the quiz, whether the learner confirms it or the time runs out. The
// overview holds the window in landscape while it lives.
class QuizOverviewState : public QuizSessionState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int quizSetId READ quizSetId WRITE setQuizSetId NOTIFY changed)
    Q_PROPERTY(QuizTimer *timer READ timer CONSTANT)
    Q_PROPERTY(bool quizStarted READ quizStarted NOTIFY changed)
    Q_PROPERTY(bool startingQuiz READ startingQuiz NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(bool holdsVideo READ holdsVideo NOTIFY changed)

public:
    // Capitalised: QML reads only enum values that begin with a capital.
    enum class TileState { NotVisited, Attended, Answered };
    Q_ENUM(TileState)

    explicit QuizOverviewState(QObject *parent = nullptr);
    // Takes the countdown's tick source (tests drive it by hand).
    explicit QuizOverviewState(std::unique_ptr<QuizTickSource> ticks, QObject *parent = nullptr);
    ~QuizOverviewState() override;

    [[nodiscard]] int quizSetId() const { return m_quizSetId; }
    void setQuizSetId(int id);
    [[nodiscard]] QuizTimer *timer() const { return m_timer.get(); }

    [[nodiscard]] bool quizStarted() const { return m_quizStarted; }
    [[nodiscard]] bool startingQuiz() const { return m_startingQuiz; }
    [[nodiscard]] bool submitting() const { return m_submitting; }
    [[nodiscard]] bool canStart() const { return !m_quizStarted && !m_startingQuiz; }
    [[nodiscard]] bool canSubmit() const { return m_quizStarted && !m_submitting; }
    [[nodiscard]] QString startLabel() const;

    // Starts the attempt and the countdown, then asks for question 1.
    QCoro::Task<> startQuiz();
    // Stops the countdown, submits once and hands over the result.
    QCoro::Task<> submitQuiz();
    Q_INVOKABLE void start() { startQuiz(); }
    Q_INVOKABLE void submit() { submitQuiz(); }
    // A number of the grid: its question once started, else the start flow.
    Q_INVOKABLE void openNumber(int displayNumber);

    [[nodiscard]] TileState tileState(int displayNumber) const;
    // The TileState of every display number, number 1 first.
    [[nodiscard]] QVariantList tiles() const;
    // Whether a question or a choice of the loaded set shows a video.
    [[nodiscard]] bool holdsVideo() const;
    // 8 columns above 20 numbers, else 7.
    [[nodiscard]] Q_INVOKABLE static int gridColumns(int numbers) { return numbers > 20 ? 8 : 7; }

    // The overview goes away: countdown stopped, all orientations allowed again.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void openQuestion(int displayNumber);
    // Open dialogs and a full-screen video close before the results replace the page.
    void closeOverlays();
    void showResults(int elapsedSeconds, const QVariant &result);
    void message(const QString &text);

private:
    void onTimeUp();

    int m_quizSetId = 0;
    std::unique_ptr<QuizTimer> m_timer;
    bool m_quizStarted = false;
    bool m_startingQuiz = false;
    bool m_submitting = false;
    bool m_left = false;
};
