/*
 * Prepares the results page from two sources: the totals come from the result map handed over
 * after submission, while the answer cards and the not-recorded notice come from the quiz session.
 * The texts and cards are built at each read, and the setters only store a value and send
 * changed().
 */
#include "screens/quiz/quiz_results_state.h"

#include "screens/quiz/quiz_timer.h"

#include <QVariantMap>

void QuizResultsState::setQuizSetId(int id)
{
    m_quizSetId = id;
    Q_EMIT changed();
}

void QuizResultsState::setElapsedSeconds(int seconds)
{
    m_elapsedSeconds = seconds;
    Q_EMIT changed();
}

void QuizResultsState::setResult(const QVariant &result)
{
    m_result = result;
    Q_EMIT changed();
}

int QuizResultsState::value(const char *key) const
{
    // The totals sit in a map under "result" inside the stored value. An invalid result converts
    // to an empty map, so each total is then 0 and correctText() reads "0/0".
    const QVariantMap summary = m_result.toMap().value(QStringLiteral("result")).toMap();
    return summary.value(QString::fromLatin1(key), 0).toInt();
}

QString QuizResultsState::correctText() const
{
    return QString::number(value("correct_answers")) + u'/' + QString::number(value("total_questions"));
}

QString QuizResultsState::timeText() const
{
    return QuizTimer::format(m_elapsedSeconds);
}

QVariantList QuizResultsState::details() const
{
    QVariantList list;
    // With no answer at all there are no cards, rather than a list of unanswered ones.
    if (!viewModel() || viewModel()->answers().isEmpty())
        return list;
    const QList<UserQuizQuestion> &questions = viewModel()->questions();
    for (int number = 1; number <= questions.size(); ++number) {
        const auto index = viewModel()->displayToIndex().constFind(number);
        // A display number without a question is skipped, so the list can be shorter than the
        // question count and a card's number need not match its place in the list.
        if (index == viewModel()->displayToIndex().constEnd())
            continue;
        const UserQuizQuestion &question = questions.at(*index);
        const std::optional<QString> answer = viewModel()->answerFor(*index);
        // Judged as the score judges it, so a card never contradicts the total.
        const bool right = answer && UserQuizViewModel::isCorrectLetter(*answer, question.correctAnswer);
        // An unanswered question still gets a card, with an empty answer, the text "Not answered"
        // and right as false.
        list.append(QVariantMap{
            {QStringLiteral("number"), number},
            {QStringLiteral("question"), question.question},
            {QStringLiteral("answer"), answer.value_or(QString())},
            {QStringLiteral("answerText"), answer.value_or(QStringLiteral("Not answered"))},
            {QStringLiteral("right"), right},
            {QStringLiteral("correctAnswer"), question.correctAnswer},
        });
    }
    return list;
}

bool QuizResultsState::recorded() const
{
    // False in one case only: a session that is completed and whose submission was not recorded.
    // notRecordedText() relies on this, as false also means that viewModel() is not null.
    return !viewModel() || viewModel()->status() != QuizLoadStatus::completed || viewModel()->submissionRecorded();
}

QString QuizResultsState::notRecordedText() const
{
    if (recorded())
        return QString();
    return QStringLiteral("Your answers were not recorded: %1. Your result above is counted on this device only.")
        .arg(viewModel()->submissionError());
}

void QuizResultsState::sendAgain()
{
    if (viewModel())
        viewModel()->resendSubmission(m_quizSetId);
}
