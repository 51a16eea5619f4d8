#pragma once

#include "view_model/quiz/user_quiz_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The base of a quiz page's state: the session it shows, whose changes it passes on
// as its own, the quiz set's name as the page shows it, and the hand-over of the
// session from page to page.
class QuizSessionState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(UserQuizViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY changed)
    Q_PROPERTY(QString quizSetName READ quizSetName WRITE setQuizSetName NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] UserQuizViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(UserQuizViewModel *viewModel);
    // Clipped to what a title bar shows (see DisplayText).
    [[nodiscard]] QString quizSetName() const { return m_quizSetName; }
    void setQuizSetName(const QString &name);
    // The page that shows the session keeps it alive: the overview takes it from the
    // loading screen, the results page from the overview, which goes before it.
    Q_INVOKABLE void takeOwnership();

Q_SIGNALS:
    // Any value of the state may have changed, the session's included.
    void changed();

private:
    QPointer<UserQuizViewModel> m_viewModel;
    QString m_quizSetName;
};
