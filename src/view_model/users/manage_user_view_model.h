#pragma once

#include "data/json.h"
#include "model/signin/user_model.h"
#include "view_model/paged_list_model.h"
#include "view_model/users/user_changes.h"
#include "view_model/users/user_directory.h"
#include "view_model/users/user_form.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The administration of users as the screens see it: the paged user list with its backend
// search and role filter (UserDirectory), every change to users (UserChanges: adding through
// the registration endpoint, editing, deleting, granting and revoking the administrator
// role, setting a password) and the values of the user form with its photo (UserForm). One instance serves the whole application, so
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
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double total READ total NOTIFY changed)
    // The photo picked for a new user.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)

public:
    static constexpr int kPageSize = UserDirectory::kPageSize;

    explicit ManageUserViewModel(QObject *parent = nullptr);
    ~ManageUserViewModel() override;

    [[nodiscard]] PagedListModel *usersModel() const { return m_directory.model(); }
    [[nodiscard]] const QList<UserModel> &users() const { return m_directory.users(); }
    [[nodiscard]] const QList<UserModel> &filteredUsers() const { return m_directory.filteredUsers(); }
    [[nodiscard]] bool isLoading() const { return m_directory.isLoading(); }
    [[nodiscard]] bool isFetchingMore() const { return m_directory.isFetchingMore(); }
    [[nodiscard]] QString search() const { return m_directory.search(); }
    [[nodiscard]] const std::optional<QString> &role() const { return m_directory.role(); }
    void setRole(std::optional<QString> role) { m_directory.setRole(std::move(role)); }
    [[nodiscard]] QString roleText() const { return role().value_or(QString()); }
    void setRoleText(const QString &role);
    [[nodiscard]] qint64 currentPage() const { return m_directory.currentPage(); }
    [[nodiscard]] qint64 lastPage() const { return m_directory.lastPage(); }
    [[nodiscard]] qint64 total() const { return m_directory.total(); }

    [[nodiscard]] const std::optional<QString> &name() const { return m_form.name(); }
    [[nodiscard]] const std::optional<QString> &email() const { return m_form.email(); }
    [[nodiscard]] const std::optional<QString> &phone() const { return m_form.phone(); }
    [[nodiscard]] const std::optional<QString> &password() const { return m_form.password(); }
    [[nodiscard]] const std::optional<QString> &image() const { return m_form.image(); }
    [[nodiscard]] bool hasImage() const { return m_form.hasImage(); }
    [[nodiscard]] QUrl imageUrl() const { return m_form.imageUrl(); }

    // Page 1 with the current search and role.
    QCoro::Task<> fetchUsers(QObject *context) { return m_directory.fetchUsers(context); }
    // The page after the current one, appended; only when no load runs and one is left.
    QCoro::Task<> fetchNextPage(QObject *context) { return m_directory.fetchNextPage(context); }
    // 500 ms after the last call, page 1 with the trimmed query as the search.
    Q_INVOKABLE void searchUsers(QObject *context, const QString &query) { m_directory.searchUsers(context, query); }

    // Adds a user from the form values through the registration request. The add, the edit
    // and the password change give whether the backend took the change.
    QCoro::Task<bool> addUser(QObject *context) { return m_changes.addUser(context); }
    QCoro::Task<bool> editUser(QObject *context, UserModel user) { return m_changes.editUser(context, std::move(user)); }
    QCoro::Task<> deleteUser(QObject *context, UserModel user) { return m_changes.deleteUser(context, std::move(user)); }
    QCoro::Task<> makeAdmin(QObject *context, UserModel user) { return m_changes.makeAdmin(context, std::move(user)); }
    QCoro::Task<> removeAdmin(QObject *context, UserModel user)
    {
        return m_changes.removeAdmin(context, std::move(user));
    }
    // Sends the caller's body ({"user_id": id, "new_password": text}).
    QCoro::Task<bool> changeUserPassword(QObject *context, Json body)
    {
        return m_changes.changeUserPassword(context, std::move(body));
    }

    // Keeps a JPEG copy of the picture the administrator picked (the picked file itself
    // when it cannot be re-encoded) as the photo of the form. A new pick replaces the copy
    // of the earlier one. Gives whether the photo changed.
    Q_INVOKABLE bool pickImage(const QUrl &picked) { return m_form.pickImage(picked); }
    // Forgets the photo, removing our copy of it.
    Q_INVOKABLE void discardImage() { m_form.discardImage(); }
    // Stores the five form values as given; each call replaces all five.
    void setFields(std::optional<QString> password, std::optional<QString> name = std::nullopt,
                   std::optional<QString> email = std::nullopt, std::optional<QString> phone = std::nullopt,
                   std::optional<QString> image = std::nullopt)
    {
        m_form.setFields(std::move(password), std::move(name), std::move(email), std::move(phone), std::move(image));
    }
    // Forgets the form values and the photo and clears the search text; the role stays.
    Q_INVOKABLE void clearFields();

    // QML entry points; each starts its operation without waiting for it. A row is a row
    // of `users`; its record is copied when the call is made.
    Q_INVOKABLE void loadUsers(QObject *context);
    // A screen opened anew: a pending search is dropped, the search emptied and page 1
    // loaded for that screen.
    Q_INVOKABLE void openList(QObject *context) { m_directory.openList(context); }
    Q_INVOKABLE void loadNextPage(QObject *context);
    Q_INVOKABLE void requestDelete(QObject *context, const QVariant &user);
    Q_INVOKABLE void requestMakeAdmin(QObject *context, const QVariant &user);
    Q_INVOKABLE void requestRemoveAdmin(QObject *context, const QVariant &user);

    // The record behind a "record" role value; nothing for anything else.
    [[nodiscard]] static std::optional<UserModel> userFrom(const QVariant &value);
    // The list URL of a page, with the current search and role.
    [[nodiscard]] QString listUrl(qint64 page) const { return m_directory.listUrl(page); }

Q_SIGNALS:
    void changed();

private:
    // The form first: the changes read it and the list, and go before either.
    UserForm m_form;
    UserDirectory m_directory;
    UserChanges m_changes;
};
