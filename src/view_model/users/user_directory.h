#pragma once

#include "data/json.h"
#include "model/signin/user_model.h"
#include "view_model/paged_list_model.h"
#include "view_model/paged_loader.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcUsers)

// The user list as QML sees it: the record, and the texts and flags the cards show.
class UserListModel : public RecordListModel<UserModel>
{
public:
    explicit UserListModel(QObject *parent = nullptr);
};

// The paged user list with its backend search (debounced) and role filter. The backend does
// every filtering: what is shown is what was loaded. The list reports to the screen that
// loaded it last; a dialog's change reloads the list but leaves that screen as it is.
class UserDirectory : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 8;

    explicit UserDirectory(std::function<void()> notify, QObject *parent = nullptr);

    [[nodiscard]] PagedListModel *model() const { return m_list.shown(); }
    [[nodiscard]] const QList<UserModel> &users() const { return m_list.records(); }
    [[nodiscard]] const QList<UserModel> &filteredUsers() const { return m_list.filtered(); }
    [[nodiscard]] bool isLoading() const { return m_list.isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_list.isFetchingMore; }
    [[nodiscard]] QString search() const { return m_list.search(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_list.lastPage; }
    [[nodiscard]] qint64 total() const { return m_list.total; }
    [[nodiscard]] const std::optional<QString> &role() const { return m_role; }
    // An empty role is none; tells the owner only when the role changed.
    void setRole(std::optional<QString> role);

    // Page 1 with the current search and role; the context becomes the list's screen.
    QCoro::Task<> fetchUsers(QObject *context);
    // The page after the current one, appended; only when no load runs and one is left.
    QCoro::Task<> fetchNextPage(QObject *context);
    // Page 1 again after a change, for the list's screen (or the given one when the list
    // has none), which stays the list's screen.
    QCoro::Task<> reload(QObject *context);
    // A while after the last call, page 1 with the trimmed query as the search.
    void searchUsers(QObject *context, const QString &query);
    // A screen opened anew: a pending search is dropped, the search emptied and page 1
    // loaded for that screen.
    void openList(QObject *context);
    // Empties the search text; the list stays as loaded.
    void clearSearch();

    // The list URL of a page, with the current search and role.
    [[nodiscard]] QString listUrl(qint64 page) const;

private:
    void parsePagination(const Json &answer);
    // Page 1 for the list's own screen, which it leaves as it is.
    QCoro::Task<> loadFirstPage(QObject *context);

    PagedLoader<UserModel, UserListModel> m_list;
    std::optional<QString> m_role;
    std::function<void()> m_notify;

    QTimer m_debounceTimer;
    QString m_pendingQuery;
    // The screen the list reports to: the one that loaded it last.
    QPointer<QObject> m_pendingContext;
};
