#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/quiz/quiz_load_status.h"
#include "model/quiz/user_quiz_question.h"
#include "data/storage/quiz_media_cache.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// One quiz attempt from the first question request to the result: pages through the
// quiz set's questions, keeps their media in the private media cache, numbers the
// questions for display (Reading first, then Listening), starts the attempt, collects
// answers and per-question times, scores locally and submits. Once disposed it stays
// silent and every pending step stops at its next check.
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
    static constexpr int kPageSize = 10;
    static constexpr int kMediaBatchSize = 3;

    explicit UserQuizViewModel(QObject *parent = nullptr);
    ~UserQuizViewModel() override;

    // Fills the questions, the media cache and the display order; ends ready or in error.
    QCoro::Task<> loadQuizSet(qint64 quizSetId);
    // True once the backend started an attempt and its id is kept.
    QCoro::Task<bool> startQuizAttempt(qint64 quizSetId);
    // {"result": {"score", "total_questions", "correct_answers", "percentage"}}, or nothing
    // when the session failed before the request or was disposed. A quiz is submitted
    // once: a second call sends nothing and gives the first call's result.
    QCoro::Task<std::optional<Json>> submitQuiz(qint64 quizSetId);
    // Sends the kept submission again after it was not recorded; true once recorded.
    QCoro::Task<bool> resendSubmission(qint64 quizSetId);

    Q_INVOKABLE void selectAnswer(int questionIndex, const QString &letter);
    Q_INVOKABLE void markAttended(int displayNumber);
    // Replaces the earlier value: a question's time is its latest visit.
    Q_INVOKABLE void recordTimeForQuestion(int questionIndex, int seconds);

    // The absolute URL of a stored media path, or "" for "".
    [[nodiscard]] Q_INVOKABLE QString buildMediaUrl(const QString &path) const { return mediaUrlFor(path); }
    [[nodiscard]] static QString mediaUrlFor(const QString &path);
    // The local copy of a media path, or "" when it was not downloaded.
    [[nodiscard]] Q_INVOKABLE QString localPath(const QString &path) const;

    Q_INVOKABLE void reset();
    Q_INVOKABLE void dispose();

    // QML entry points over the coroutines above.
    Q_INVOKABLE void load(qint64 quizSetId);
    Q_INVOKABLE QCoro::QmlTask startAttempt(qint64 quizSetId);
    Q_INVOKABLE QCoro::QmlTask submit(qint64 quizSetId);
    Q_INVOKABLE QCoro::QmlTask resend(qint64 quizSetId);

    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] QuizLoadStatus status() const { return m_status; }
    [[nodiscard]] QString statusName() const { return quizLoadStatusName(m_status); }
    [[nodiscard]] QString statusMessage() const { return m_statusMessage; }
    [[nodiscard]] std::optional<QString> errorMessage() const { return m_errorMessage; }
    [[nodiscard]] QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    [[nodiscard]] const QList<UserQuizQuestion> &questions() const { return m_questions; }
    [[nodiscard]] int questionCount() const { return int(m_questions.size()); }
    [[nodiscard]] int pagesLoaded() const { return m_pagesLoaded; }
    [[nodiscard]] int totalPages() const { return m_totalPages; }
    [[nodiscard]] int totalMedia() const { return m_totalMedia; }
    [[nodiscard]] int downloadedMedia() const { return m_downloadedMedia; }
    // Media URL to local file, in the order the files were recorded.
    [[nodiscard]] QList<std::pair<QString, QString>> localFiles() const;
    [[nodiscard]] std::optional<qint64> attemptId() const { return m_attemptId; }
    // Question index to letter, in the order questions were first answered.
    [[nodiscard]] QList<std::pair<int, QString>> answers() const;
    [[nodiscard]] std::optional<QString> answerFor(int questionIndex) const;
    [[nodiscard]] bool isAttended(int displayNumber) const { return m_attended.value(displayNumber, false); }
    [[nodiscard]] std::optional<int> timeSpentOn(int questionIndex) const;
    // Positions in questions() of the Reading and of the Listening questions, in load order.
    [[nodiscard]] const QList<int> &readingQuestions() const { return m_readingQuestions; }
    [[nodiscard]] const QList<int> &listeningQuestions() const { return m_listeningQuestions; }
    [[nodiscard]] int readingCount() const { return int(m_readingQuestions.size()); }
    [[nodiscard]] int listeningCount() const { return int(m_listeningQuestions.size()); }
    // Display number (from 1) to position in questions().
    [[nodiscard]] const QMap<int, int> &displayToIndex() const { return m_displayToIndex; }
    [[nodiscard]] int numberedCount() const { return int(m_displayToIndex.size()); }
    [[nodiscard]] bool submissionRecorded() const { return m_submissionRecorded; }
    [[nodiscard]] QString submissionError() const { return m_submissionError; }
    [[nodiscard]] bool isResending() const { return m_resending; }

    // The local result: the shown (numbered) questions are the total, and a letter is
    // right when it matches the correct one after trimming and upper-casing both.
    [[nodiscard]] Json localResult() const;
    [[nodiscard]] static bool isCorrectLetter(const QString &chosen, const QString &correct);
    // correct / total × 100, rounded half away from zero; 0 without questions.
    [[nodiscard]] static int percentage(int correct, int total);

Q_SIGNALS:
    void changed();
    void submissionFinished();

private:
    enum class Submission { notStarted, running, done };

    void safeNotify();
    [[nodiscard]] QCoro::Task<> fetchQuestions(qint64 quizSetId);
    [[nodiscard]] QCoro::Task<> downloadMedia();
    [[nodiscard]] QCoro::Task<> downloadFile(QString url);
    void recordLocalFile(const QString &url, const QString &path);
    void buildDisplayOrder();
    [[nodiscard]] QStringList mediaUrls() const;
    [[nodiscard]] Json submissionBody() const;
    void cleanUpMediaFiles();
    void clearState();

    bool m_disposed = false;
    QuizLoadStatus m_status = QuizLoadStatus::idle;
    QString m_statusMessage;
    std::optional<QString> m_errorMessage;
    QList<UserQuizQuestion> m_questions;
    int m_pagesLoaded = 0;
    int m_totalPages = 0;
    int m_totalMedia = 0;
    int m_downloadedMedia = 0;
    QHash<QString, QString> m_localFiles;
    QStringList m_localFileOrder;
    std::optional<qint64> m_attemptId;
    QHash<int, QString> m_answers;
    QList<int> m_answerOrder;
    QHash<int, bool> m_attended;
    QHash<int, int> m_timeSpent;
    QList<int> m_readingQuestions;
    QList<int> m_listeningQuestions;
    QMap<int, int> m_displayToIndex;

    Submission m_submission = Submission::notStarted;
    std::optional<Json> m_result;
    Json m_sentBody;
    bool m_submissionRecorded = false;
    QString m_submissionError;
    bool m_resending = false;

    NetworkApiService m_api;
    // Outlives reset(): the files it wrote belong to this session until it is submitted.
    QuizMediaCache m_cache;
};
