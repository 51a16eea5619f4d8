#pragma once

#include <QString>

// Where a quiz session stands, from the first question request to the result.
enum class QuizLoadStatus {
    idle,
    fetchingQuestions,
    downloadingMedia,
    ready,
    inProgress,
    submitting,
    completed,
    error,
};

// The value's own name, as "ready".
[[nodiscard]] QString quizLoadStatusName(QuizLoadStatus status);
// "QuizLoadStatus." followed by the value's name.
[[nodiscard]] QString quizLoadStatusText(QuizLoadStatus status);
