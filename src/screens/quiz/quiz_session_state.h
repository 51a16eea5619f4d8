#pragma once

#include "screens/quiz/quiz_session.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The base of a quiz page's state: the session it shows, whose changes it passes on
// as its own, and the quiz set's name as the page shows it. A page of the flow sets the
// session, and holds it while it lives; a page shown above one that holds it (a question)
// only sets the view model.
class QuizSessionState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QuizSession *session READ session WRITE setSession NOTIFY changed)
    Q_PROPERTY(UserQuizViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY changed)
    Q_PROPERTY(QString quizSetName READ quizSetName WRITE setQuizSetName NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] QuizSession *session() const { return m_session; }
    void setSession(QuizSession *session);
    [[nodiscard]] UserQuizViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(UserQuizViewModel *viewModel);
    // Clipped to what a title bar shows (see DisplayText).
    [[nodiscard]] QString quizSetName() const { return m_quizSetName; }
    void setQuizSetName(const QString &name);

Q_SIGNALS:
    // Any value of the state may have changed, the session's included.
    void changed();

private:
    QPointer<QuizSession> m_session;
    QPointer<UserQuizViewModel> m_viewModel;
    QString m_quizSetName;
};
