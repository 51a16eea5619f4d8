#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/signin/user_model.h"
#include "view_model/paged_list_model.h"
#include "view_model/paged_loader.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The user list as QML sees it: the record, and the texts and flags the cards show.
class UserListModel : public RecordListModel<UserModel>
{
public:
    explicit UserListModel(QObject *parent = nullptr);
};

// The administration of users: the paged user list with its backend search and role
// filter, every change to users (adding through the registration endpoint, editing,
// deleting, granting and revoking the administrator role, setting a password) and the
// values of the user form with its photo. One instance serves the whole application, so
// its list and role filter carry over between the screens that show users; a screen opened
// anew (openList) starts without a search, as its search field does.
//
// Every operation takes the asking screen as its context: banners show only while that
// screen is there. The operations complete normally whatever happens; their outcome is
// shown as a banner.
class ManageUserViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The users shown: the loaded pages in the backend's order.
    Q_PROPERTY(PagedListModel *users READ usersModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    // "" for every role, else "user" or "admin". Screens set it, then call loadUsers.
    Q_PROPERTY(QString role READ roleText WRITE setRoleText NOTIFY changed)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(qint64 lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    // The photo picked for a new user.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)

public:
    static constexpr int kPageSize = 8;

    explicit ManageUserViewModel(QObject *parent = nullptr);
    ~ManageUserViewModel() override;

    [[nodiscard]] PagedListModel *usersModel() const { return m_list.shown(); }
    [[nodiscard]] const QList<UserModel> &users() const { return m_list.records(); }
    [[nodiscard]] const QList<UserModel> &filteredUsers() const { return m_list.filtered(); }
    [[nodiscard]] bool isLoading() const { return m_list.isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_list.isFetchingMore; }
    [[nodiscard]] QString search() const { return m_list.search(); }
    [[nodiscard]] const std::optional<QString> &role() const { return m_role; }
    void setRole(std::optional<QString> role);
    [[nodiscard]] QString roleText() const { return m_role.value_or(QString()); }
    void setRoleText(const QString &role);
    [[nodiscard]] qint64 currentPage() const { return m_list.currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_list.lastPage; }
    [[nodiscard]] qint64 total() const { return m_list.total; }

    [[nodiscard]] const std::optional<QString> &name() const { return m_name; }
    [[nodiscard]] const std::optional<QString> &email() const { return m_email; }
    [[nodiscard]] const std::optional<QString> &phone() const { return m_phone; }
    [[nodiscard]] const std::optional<QString> &password() const { return m_password; }
    [[nodiscard]] const std::optional<QString> &image() const { return m_image; }
    [[nodiscard]] bool hasImage() const { return m_image.has_value(); }
    [[nodiscard]] QUrl imageUrl() const;

    // Page 1 with the current search and role.
    QCoro::Task<> fetchUsers(QObject *context);
    // The page after the current one, appended; only when no load runs and one is left.
    QCoro::Task<> fetchNextPage(QObject *context);
    // 500 ms after the last call, page 1 with the trimmed query as the search.
    Q_INVOKABLE void searchUsers(QObject *context, const QString &query);

    // Adds a user from the form values through the registration request.
    QCoro::Task<> addUser(QObject *context);
    QCoro::Task<> editUser(QObject *context, UserModel user);
    QCoro::Task<> deleteUser(QObject *context, UserModel user);
    QCoro::Task<> makeAdmin(QObject *context, UserModel user);
    QCoro::Task<> removeAdmin(QObject *context, UserModel user);
    // Sends the caller's body ({"user_id": id, "new_password": text}).
    QCoro::Task<> changeUserPassword(QObject *context, Json body);

    // Keeps a JPEG copy of the picture the administrator picked (the picked file itself
    // when it cannot be re-encoded) as the photo of the form. A new pick replaces the copy
    // of the earlier one. Gives whether the photo changed.
    Q_INVOKABLE bool pickImage(const QUrl &picked);
    // Forgets the photo, removing our copy of it.
    Q_INVOKABLE void discardImage();
    // Stores the five form values as given; each call replaces all five.
    void setFields(std::optional<QString> password, std::optional<QString> name = std::nullopt,
                   std::optional<QString> email = std::nullopt, std::optional<QString> phone = std::nullopt,
                   std::optional<QString> image = std::nullopt);
    // Forgets the form values and the photo and clears the search text; the role stays.
    Q_INVOKABLE void clearFields();

    // QML entry points; each starts its operation without waiting for it. A row is a row
    // of `users`; its record is copied when the call is made.
    Q_INVOKABLE void loadUsers(QObject *context);
    // A screen opened anew: a pending search is dropped, the search emptied and page 1
    // loaded for that screen.
    Q_INVOKABLE void openList(QObject *context);
    Q_INVOKABLE void loadNextPage(QObject *context);
    Q_INVOKABLE void requestDelete(QObject *context, const QVariant &user);
    Q_INVOKABLE void requestMakeAdmin(QObject *context, const QVariant &user);
    Q_INVOKABLE void requestRemoveAdmin(QObject *context, const QVariant &user);

    // The record behind a "record" role value; nothing for anything else.
    [[nodiscard]] static std::optional<UserModel> userFrom(const QVariant &value);
    // The list URL of a page, with the current search and role.
    [[nodiscard]] QString listUrl(qint64 page) const;

Q_SIGNALS:
    void changed();

private:
    void parsePagination(const Json &answer);
    // Page 1 for the list's own screen, which it leaves as it is.
    QCoro::Task<> loadFirstPage(QObject *context);
    void removeOwnCopy();
    // Shows a change's answer and, on success, reloads page 1 after a short pause (clearing
    // the form first when asked). False when the view model went meanwhile.
    QCoro::Task<bool> showAndReload(QPointer<QObject> context, Json answer, bool clearForm);
    // The shared shape of delete (no body) and of make admin, remove admin and password
    // change (a POST of the body).
    QCoro::Task<> sendChange(QObject *context, QString url, std::optional<Json> body, QString errorPrefix);

    QLoggingCategory m_log{"ovik.users"};
    // The backend does every filtering: what is shown is what was loaded.
    PagedLoader<UserModel, UserListModel> m_list;
    std::optional<QString> m_role;

    QTimer m_debounceTimer;
    QString m_pendingQuery;
    // The screen the list reports to: the one that loaded it last (a dialog's change
    // reloads the list but leaves this as it is).
    QPointer<QObject> m_pendingContext;

    std::optional<QString> m_name;
    std::optional<QString> m_email;
    std::optional<QString> m_phone;
    std::optional<QString> m_password;
    std::optional<QString> m_image;
    // The compressed copies of picked photos, in a folder only this user can read.
    std::unique_ptr<QTemporaryDir> m_photoDir;
    std::optional<QString> m_ownCopy;

    NetworkApiService m_api;
};
