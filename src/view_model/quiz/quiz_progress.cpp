/*
 * Holds the shared status text of a quiz session and the helpers that build its reply messages and
 * action URLs.
 */
#include "view_model/quiz/quiz_progress.h"

#include "endpoints/url_builder.h"

Q_LOGGING_CATEGORY(lcQuiz, "ovik.quiz", QtInfoMsg)

void QuizProgress::clear()
{
    // m_disposed is not reset, so a disposed session stays silent after a clear.
    m_status = QuizLoadStatus::idle;
    m_message.clear();
    m_error.reset();
}

void QuizProgress::notify() const
{
    if (!m_disposed)
        m_notify();
}

QString quizReplyMessage(const Json &reply, const QString &fallback)
{
    const auto message = reply.find("message");
    if (message == reply.end() || message->is_null())
        return fallback;
    // An empty text counts as no message.
    const QString text = JsonText::toText(*message);
    return text.isEmpty() ? fallback : text;
}

QString quizSetActionUrl(qint64 quizSetId, const char *action)
{
    return UrlBuilder::api({QStringLiteral("quiz-sets"), QString::number(quizSetId), QLatin1String(action)});
}
