#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/authoring/quiz_question_model.h"
#include "view_model/paged_list_model.h"
#include "view_model/paged_loader.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The question cards as QML sees them: the record, its texts cut to a card's worth, its
// files and formatting.
class QuestionListModel : public RecordListModel<QuizQuestionModel>
{
public:
    explicit QuestionListModel(QObject *parent = nullptr);
};

// The questions of one quiz set, page by page, and the deletion of one of them. A load of
// another quiz set supersedes the one before, and only the quiz set on the list is extended.
class QuizQuestionList : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 8;

    explicit QuizQuestionList(std::function<void()> notify, QObject *parent = nullptr);

    // Each completes once its banners are shown and never throws; banners go to the
    // context while it lives.
    QCoro::Task<> fetch(QObject *context, qint64 quizSetId);
    QCoro::Task<> fetchNext(QObject *context, qint64 quizSetId);
    // Deletes the question and, once the backend agrees, loads page 1 again.
    QCoro::Task<> remove(QObject *context, QuizQuestionModel question, qint64 quizSetId);
    // The model flags follow the paging state; then the owner is told.
    void notify() { m_list.notify(); }

    [[nodiscard]] bool isLoading() const { return m_list.isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_list.isFetchingMore; }
    [[nodiscard]] qint64 currentPage() const { return m_list.currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_list.lastPage; }
    [[nodiscard]] qint64 total() const { return m_list.total; }
    [[nodiscard]] bool hasMorePages() const { return !m_list.hasEnded() && m_list.currentPage < m_list.lastPage; }
    [[nodiscard]] bool isNextPagePaused() const { return m_list.isNextPagePaused(); }
    [[nodiscard]] const QList<QuizQuestionModel> &questions() const { return m_list.records(); }
    [[nodiscard]] PagedListModel *model() const { return m_list.shown(); }
    // The quiz set whose questions the list holds (or is loading).
    [[nodiscard]] std::optional<qint64> listedQuizSetId() const { return m_listedQuizSetId; }

    [[nodiscard]] static QString listUrl(qint64 quizSetId, qint64 page);

private:
    void readPaging(const Json &answer);

    PagedLoader<QuizQuestionModel, QuestionListModel> m_list;
    std::optional<qint64> m_listedQuizSetId;
    NetworkApiService m_api;
};
