#pragma once

#include "data/json.h"
#include "model/quiz/quiz_load_status.h"

#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcQuiz)

// The one status line of a quiz session, written in turn by its loading and by its
// attempt, and the way either tells the screens that something changed. Once disposed
// the session stays silent, and every pending step stops at its next check.
class QuizProgress
{
public:
    explicit QuizProgress(std::function<void()> notify)
        : m_notify(std::move(notify))
    {
    }

    [[nodiscard]] QuizLoadStatus status() const { return m_status; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    void setStatus(QuizLoadStatus status) { m_status = status; }
    void setMessage(const QString &message) { m_message = message; }
    void setError(const std::optional<QString> &error) { m_error = error; }
    void clear();
    void dispose() { m_disposed = true; }
    void notify() const;

private:
    std::function<void()> m_notify;
    QuizLoadStatus m_status = QuizLoadStatus::idle;
    QString m_message;
    std::optional<QString> m_error;
    bool m_disposed = false;
};

// A failure the session raises itself; its text carries the "Exception: " prefix that
// the screens show before the reason.
class QuizError : public std::runtime_error
{
public:
    explicit QuizError(const QString &message)
        : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString())
    {
    }
};

// The backend's "message" of a reply, or the fallback when it has none.
[[nodiscard]] QString quizReplyMessage(const Json &reply, const QString &fallback);
// The URL of a quiz set's action ("start", "submit").
[[nodiscard]] QString quizSetActionUrl(qint64 quizSetId, const char *action);
