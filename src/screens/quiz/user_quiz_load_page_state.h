#pragma once

#include "view_model/quiz/user_quiz_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The loading screen's state: it makes the quiz session, starts the load, turns the
// session's progress into the bar, the heading and the counters, and hands the session
// over to the overview once, when it is ready. Closed before the hand-over, it disposes
// the session so that the pending load stops.
class UserQuizLoadPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int quizSetId READ quizSetId WRITE setQuizSetId NOTIFY changed)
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
    // Clipped to what a title bar shows (see DisplayText); the overview is handed this.
    [[nodiscard]] QString quizSetName() const { return m_quizSetName; }
    void setQuizSetName(const QString &name);
    [[nodiscard]] UserQuizViewModel *viewModel() const { return m_viewModel; }

    // Starts the load (after the screen's first frame).
    Q_INVOKABLE void load();
    // Resets the session and loads again; files already cached are not fetched again.
    Q_INVOKABLE void retry();
    // The session leaves this screen with the hand-over; the caller owns it from then on.
    [[nodiscard]] Q_INVOKABLE UserQuizViewModel *releaseViewModel();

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
    // The session is ready: replace this screen by the overview. Sent once.
    void handOver();

private:
    void onViewModelChanged();

    int m_quizSetId = 0;
    QString m_quizSetName;
    QPointer<UserQuizViewModel> m_viewModel;
    bool m_navigated = false;
};
