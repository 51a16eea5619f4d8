#include "model/quiz/quiz_load_status.h"

QString quizLoadStatusName(QuizLoadStatus status)
{
    switch (status) {
    case QuizLoadStatus::idle:
        return QStringLiteral("idle");
    case QuizLoadStatus::fetchingQuestions:
        return QStringLiteral("fetchingQuestions");
    case QuizLoadStatus::downloadingMedia:
        return QStringLiteral("downloadingMedia");
    case QuizLoadStatus::ready:
        return QStringLiteral("ready");
    case QuizLoadStatus::inProgress:
        return QStringLiteral("inProgress");
    case QuizLoadStatus::submitting:
        return QStringLiteral("submitting");
    case QuizLoadStatus::completed:
        return QStringLiteral("completed");
    case QuizLoadStatus::error:
        return QStringLiteral("error");
    }
    return QString();
}

QString quizLoadStatusText(QuizLoadStatus status)
{
    return QStringLiteral("QuizLoadStatus.") + quizLoadStatusName(status);
}
