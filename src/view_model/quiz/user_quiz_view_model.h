#pragma once

#include "data/json.h"
#include "model/quiz/quiz_load_status.h"
#include "model/quiz/user_quiz_question.h"
#include "view_model/quiz/quiz_attempt.h"
#include "view_model/quiz/quiz_progress.h"
#include "view_model/quiz/quiz_set_loader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

// One quiz attempt from the first question request to the result, as the screens see
// it: the loading (QuizSetLoader) and the attempt (QuizAttempt) under one status line.
// Once disposed it stays silent and every pending step stops at its next check.
class UserQuizViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ statusName NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY changed)
    Q_PROPERTY(int pagesLoaded READ pagesLoaded NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int totalMedia READ totalMedia NOTIFY changed)
    Q_PROPERTY(int downloadedMedia READ downloadedMedia NOTIFY changed)
    Q_PROPERTY(int readingCount READ readingCount NOTIFY changed)
    Q_PROPERTY(int listeningCount READ listeningCount NOTIFY changed)
    Q_PROPERTY(int numberedCount READ numberedCount NOTIFY changed)
    Q_PROPERTY(bool submissionRecorded READ submissionRecorded NOTIFY changed)
    Q_PROPERTY(QString submissionError READ submissionError NOTIFY changed)
    Q_PROPERTY(bool resending READ isResending NOTIFY changed)

public:
    static constexpr int kPageSize = QuizSetLoader::kPageSize;
    static constexpr int kMediaBatchSize = QuizSetLoader::kMediaBatchSize;

    explicit UserQuizViewModel(QObject *parent = nullptr);
    ~UserQuizViewModel() override;

    // Fills the questions, the media cache and the display order; ends ready or in error.
    QCoro::Task<> loadQuizSet(qint64 quizSetId);
    // True once the backend started an attempt and its id is kept.
    QCoro::Task<bool> startQuizAttempt(qint64 quizSetId) { return m_attempt.start(quizSetId); }
    // {"result": {"score", "total_questions", "correct_answers", "percentage"}}, or nothing
    // when the session failed before the request or was disposed. A quiz is submitted
    // once: a second call sends nothing and gives the first call's result.
    QCoro::Task<std::optional<Json>> submitQuiz(qint64 quizSetId) { return m_attempt.submit(quizSetId); }
    // Sends the kept submission again after it was not recorded; true once recorded.
    QCoro::Task<bool> resendSubmission(qint64 quizSetId) { return m_attempt.resend(quizSetId); }

    Q_INVOKABLE void selectAnswer(int questionIndex, const QString &letter) { m_attempt.selectAnswer(questionIndex, letter); }
    Q_INVOKABLE void markAttended(int displayNumber) { m_attempt.markAttended(displayNumber); }
    // Replaces the earlier value: a question's time is its latest visit.
    Q_INVOKABLE void recordTimeForQuestion(int questionIndex, int seconds) { m_attempt.recordTime(questionIndex, seconds); }

    // The absolute URL of a stored media path, or "" for "".
    [[nodiscard]] Q_INVOKABLE QString buildMediaUrl(const QString &path) const { return mediaUrlFor(path); }
    [[nodiscard]] static QString mediaUrlFor(const QString &path) { return QuizSetLoader::mediaUrlFor(path); }
    // The local copy of a media path, or "" when it was not downloaded.
    [[nodiscard]] Q_INVOKABLE QString localPath(const QString &path) const { return m_loader.localPath(path); }

    Q_INVOKABLE void reset();
    Q_INVOKABLE void dispose();

    // QML entry points over the coroutines above.
    Q_INVOKABLE void load(qint64 quizSetId);
    Q_INVOKABLE QCoro::QmlTask startAttempt(qint64 quizSetId);
    Q_INVOKABLE QCoro::QmlTask submit(qint64 quizSetId);
    Q_INVOKABLE QCoro::QmlTask resend(qint64 quizSetId);

    [[nodiscard]] const QuizSetLoader &loader() const { return m_loader; }
    [[nodiscard]] const QuizAttempt &attempt() const { return m_attempt; }

    [[nodiscard]] bool isDisposed() const { return m_progress.isDisposed(); }
    [[nodiscard]] QuizLoadStatus status() const { return m_progress.status(); }
    [[nodiscard]] QString statusName() const { return quizLoadStatusName(status()); }
    [[nodiscard]] QString statusMessage() const { return m_progress.message(); }
    [[nodiscard]] std::optional<QString> errorMessage() const { return m_progress.error(); }
    [[nodiscard]] QString errorMessageText() const { return m_progress.error().value_or(QString()); }
    [[nodiscard]] const QList<UserQuizQuestion> &questions() const { return m_loader.questions(); }
    [[nodiscard]] int questionCount() const { return int(questions().size()); }
    [[nodiscard]] int pagesLoaded() const { return m_loader.pagesLoaded(); }
    [[nodiscard]] int totalPages() const { return m_loader.totalPages(); }
    [[nodiscard]] int totalMedia() const { return m_loader.totalMedia(); }
    [[nodiscard]] int downloadedMedia() const { return m_loader.downloadedMedia(); }
    // Media URL to local file, in the order the files were recorded.
    [[nodiscard]] QList<std::pair<QString, QString>> localFiles() const { return m_loader.localFiles(); }
    [[nodiscard]] std::optional<qint64> attemptId() const { return m_attempt.attemptId(); }
    // Question index to letter, in the order questions were first answered.
    [[nodiscard]] QList<std::pair<int, QString>> answers() const { return m_attempt.answers(); }
    [[nodiscard]] std::optional<QString> answerFor(int questionIndex) const { return m_attempt.answerFor(questionIndex); }
    [[nodiscard]] bool isAttended(int displayNumber) const { return m_attempt.isAttended(displayNumber); }
    [[nodiscard]] std::optional<int> timeSpentOn(int questionIndex) const { return m_attempt.timeSpentOn(questionIndex); }
    // Positions in questions() of the Reading and of the Listening questions, in load order.
    [[nodiscard]] const QList<int> &readingQuestions() const { return m_loader.readingQuestions(); }
    [[nodiscard]] const QList<int> &listeningQuestions() const { return m_loader.listeningQuestions(); }
    [[nodiscard]] int readingCount() const { return int(readingQuestions().size()); }
    [[nodiscard]] int listeningCount() const { return int(listeningQuestions().size()); }
    // Display number (from 1) to position in questions().
    [[nodiscard]] const QMap<int, int> &displayToIndex() const { return m_loader.displayToIndex(); }
    [[nodiscard]] int numberedCount() const { return int(displayToIndex().size()); }
    [[nodiscard]] bool submissionRecorded() const { return m_attempt.submissionRecorded(); }
    [[nodiscard]] QString submissionError() const { return m_attempt.submissionError(); }
    [[nodiscard]] bool isResending() const { return m_attempt.isResending(); }

    // The local result: the shown (numbered) questions are the total, and a letter is
    // right when it matches the correct one after trimming and upper-casing both.
    [[nodiscard]] Json localResult() const { return m_attempt.localResult(); }
    [[nodiscard]] static bool isCorrectLetter(const QString &chosen, const QString &correct)
    {
        return QuizAttempt::isCorrectLetter(chosen, correct);
    }
    // correct / total × 100, rounded half away from zero; 0 without questions.
    [[nodiscard]] static int percentage(int correct, int total) { return QuizAttempt::percentage(correct, total); }

Q_SIGNALS:
    void changed();
    void submissionFinished();

private:
    // Declared first, so that it outlives the parts whose pending steps read it.
    QuizProgress m_progress;
    QuizSetLoader m_loader;
    QuizAttempt m_attempt;
};
