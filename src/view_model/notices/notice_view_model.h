#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/notices/notice_model.h"
#include "view_model/notices/notice_list_model.h"
#include "view_model/paged_loader.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

Q_DECLARE_LOGGING_CATEGORY(lcNotices)

// The paged, searchable notice list that every user reads, guests included: page 1 and
// further pages of 10, newest first, a local filter that narrows the loaded notices at once
// and a backend search after a pause in typing. Answers of a load that a newer one has
// superseded are dropped, so an old search's pages never mix into a new one.
class NoticeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(qint64 lastPage READ lastPage NOTIFY changed)
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double totalCount READ totalCount NOTIFY changed)
    // The notices the lists show: the loaded ones narrowed by the search term.
    Q_PROPERTY(PagedListModel *notices READ filteredModel CONSTANT)

public:
    static constexpr int kPageSize = 10;

    explicit NoticeViewModel(QObject *parent = nullptr);
    ~NoticeViewModel() override;

    // Page 1 again with the current search term. Failures show as banners on the context.
    QCoro::Task<> fetchNotices(QObject *context);
    // The page after the current one, appended; only when no load runs and one is left.
    QCoro::Task<> fetchNextPage(QObject *context);
    // Sets the trimmed, lower-cased term, filters at once and asks the backend after the pause.
    Q_INVOKABLE void searchNotices(const QString &query);

    // QML entry points over the coroutines above.
    Q_INVOKABLE void refresh(QObject *page);
    // A screen opened anew: a pending search is dropped, the search emptied and page 1
    // loaded for that screen.
    Q_INVOKABLE void openList(QObject *page);
    Q_INVOKABLE void loadNextPage(QObject *page);

    // Stops the pending search; the view model then stays silent.
    Q_INVOKABLE void dispose();

    [[nodiscard]] bool isLoading() const { return m_list.isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_list.isFetchingMore; }
    [[nodiscard]] QString searchQuery() const { return m_list.search(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_list.lastPage; }
    [[nodiscard]] qint64 totalCount() const { return m_list.total; }
    [[nodiscard]] const QList<NoticeModel> &notices() const { return m_list.records(); }
    [[nodiscard]] const QList<NoticeModel> &filteredNotices() const { return m_list.filtered(); }
    [[nodiscard]] PagedListModel *filteredModel() const { return m_list.shown(); }

    // The list URL of a page: page, per_page, sort_by, sort_order and, when set, search,
    // encoded as a form query (a space as "+").
    [[nodiscard]] QString buildUrl(qint64 page) const;

Q_SIGNALS:
    void changed();

protected:
    void notify();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    // Page 1 again after a change made through a form: the list's own screen stays its
    // context (the form only when no list screen is known).
    QCoro::Task<> reloadAfterChange(QObject *context);

    NetworkApiService m_api;

private:
    void parsePagination(const Json &answer);
    [[nodiscard]] static QList<NoticeModel> parseNotices(const Json &answer);
    QCoro::Task<> loadFirstPage(QObject *context);

    bool m_disposed = false;
    PagedLoader<NoticeModel, NoticeListModel> m_list;
    QTimer m_debounceTimer;
};
