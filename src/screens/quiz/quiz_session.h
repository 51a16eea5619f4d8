#pragma once

#include "view_model/quiz/user_quiz_view_model.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One run of the quiz flow, from the loading screen to the results: it owns the view
// model for the flow's whole life, and the flow's pages hold it while they show it.
// When the last of them goes (the results left for home, the overview or the loading
// screen popped, the window closed) the view model is disposed, so that nothing pending
// speaks or sends again, and the session is deleted.
class QuizSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quiz loading screen makes the session.")
    Q_PROPERTY(UserQuizViewModel *viewModel READ viewModel CONSTANT)

public:
    QuizSession();
    ~QuizSession() override;

    [[nodiscard]] UserQuizViewModel *viewModel() const { return m_viewModel; }

    // The holder keeps the session alive until it releases it or is destroyed.
    void hold(QObject *holder);
    void release(QObject *holder);
    [[nodiscard]] qsizetype holderCount() const { return m_holders.size(); }

private:
    UserQuizViewModel *const m_viewModel;
    QList<QObject *> m_holders;
};
