#pragma once

#include "screens/quiz/quiz_session.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The loading screen's state: it makes the quiz session and holds it, starts the load,
// turns the session's progress into the bar, the heading and the counters, and hands
// the session over to the overview once, when it is ready. Closed before the hand-over,
// it disposes the session so that the pending load stops.
class UserQuizLoadPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int quizSetId READ quizSetId WRITE setQuizSetId NOTIFY changed)
    Q_PROPERTY(QuizSession *session READ session CONSTANT)
    Q_PROPERTY(QString quizSetName READ quizSetName WRITE setQuizSetName NOTIFY changed)
    Q_PROPERTY(UserQuizViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(QString questionsText READ questionsText NOTIFY changed)
    Q_PROPERTY(QString filesText READ filesText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit UserQuizLoadPageState(QObject *parent = nullptr);
    ~UserQuizLoadPageState() override;

    [[nodiscard]] int quizSetId() const { return m_quizSetId; }
    void setQuizSetId(int id);
    [[nodiscard]] QuizSession *session() const { return m_session; }
    [[nodiscard]] UserQuizViewModel *viewModel() const { return m_session ? m_session->viewModel() : nullptr; }
    // Clipped to what a title bar shows (see DisplayText); the overview is handed this.
    [[nodiscard]] QString quizSetName() const { return m_quizSetName; }
    void setQuizSetName(const QString &name);

    // Starts the load (after the screen's first frame).
    Q_INVOKABLE void load();
    // Resets the session and loads again; files already cached are not fetched again.
    Q_INVOKABLE void retry();

    [[nodiscard]] bool failed() const;
    // 0 to 1: half for the pages, half for the media.
    [[nodiscard]] double progress() const;
    [[nodiscard]] QString percentText() const;
    [[nodiscard]] QString heading() const;
    [[nodiscard]] bool downloading() const;
    [[nodiscard]] QString questionsText() const;
    [[nodiscard]] QString filesText() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool navigated() const { return m_navigated; }

Q_SIGNALS:
    void changed();
    // The session is ready: replace this screen by the overview, which holds the
    // session from then on. Sent once; this screen then stops following the session.
    void handOver();

private:
    void onViewModelChanged();

    int m_quizSetId = 0;
    QPointer<QuizSession> m_session;
    QString m_quizSetName;
    bool m_navigated = false;
};
