#pragma once

#include "data/network/network_api_service.h"
#include "data/storage/quiz_media_cache.h"
#include "model/quiz/user_quiz_question.h"
#include "view_model/quiz/quiz_progress.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <utility>

// The loading half of a quiz session: pages through the quiz set's questions, keeps
// their media in the private media cache and numbers the questions for display
// (Reading first, then Listening). Ends ready or in error on the shared progress.
class QuizSetLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;
    static constexpr int kMediaBatchSize = 3;

    explicit QuizSetLoader(QuizProgress &progress, QObject *parent = nullptr);

    // Fills the questions, the media cache and the display order. A load asked for while
    // one runs is ignored.
    QCoro::Task<> load(qint64 quizSetId);
    [[nodiscard]] bool isLoading() const;
    void clear();

    // The absolute URL of a stored media path, or "" for "".
    [[nodiscard]] static QString mediaUrlFor(const QString &path);
    // The local copy of a media path, or "" when it was not downloaded.
    [[nodiscard]] QString localPath(const QString &path) const;
    // Removes the files this session wrote into the cache; the session is over.
    void removeMediaFiles();

    [[nodiscard]] const QList<UserQuizQuestion> &questions() const { return m_questions; }
    [[nodiscard]] int pagesLoaded() const { return m_pagesLoaded; }
    [[nodiscard]] int totalPages() const { return m_totalPages; }
    [[nodiscard]] int totalMedia() const { return m_totalMedia; }
    [[nodiscard]] int downloadedMedia() const { return m_downloadedMedia; }
    // Media URL to local file, in the order the files were recorded.
    [[nodiscard]] QList<std::pair<QString, QString>> localFiles() const;
    // Positions in questions() of the Reading and of the Listening questions, in load order.
    [[nodiscard]] const QList<int> &readingQuestions() const { return m_readingQuestions; }
    [[nodiscard]] const QList<int> &listeningQuestions() const { return m_listeningQuestions; }
    // Display number (from 1) to position in questions().
    [[nodiscard]] const QMap<int, int> &displayToIndex() const { return m_displayToIndex; }

private:
    [[nodiscard]] bool stopped() const { return m_progress.isDisposed(); }
    [[nodiscard]] QCoro::Task<> fetchQuestions(qint64 quizSetId);
    [[nodiscard]] QCoro::Task<> downloadMedia();
    [[nodiscard]] QCoro::Task<> downloadFile(QString url);
    void recordLocalFile(const QString &url, const QString &path);
    void buildDisplayOrder();
    [[nodiscard]] QStringList mediaUrls() const;

    QuizProgress &m_progress;
    QList<UserQuizQuestion> m_questions;
    int m_pagesLoaded = 0;
    int m_totalPages = 0;
    int m_totalMedia = 0;
    int m_downloadedMedia = 0;
    QHash<QString, QString> m_localFiles;
    QStringList m_localFileOrder;
    QList<int> m_readingQuestions;
    QList<int> m_listeningQuestions;
    QMap<int, int> m_displayToIndex;

    NetworkApiService m_api;
    // Outlives clear(): the files it wrote belong to this session until it is submitted.
    QuizMediaCache m_cache;
};
