#pragma once

#include "data/network/network_api_service.h"
#include "model/signin/user_model.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The paged, searchable user list of the user administration. Until that screen is
// built it holds only its starting state.
class ManageUserViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_isLoadingMore; }
    [[nodiscard]] QString search() const { return m_search; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }
    [[nodiscard]] int total() const { return m_total; }
    [[nodiscard]] const QList<UserModel> &users() const { return m_users; }
    [[nodiscard]] const QList<UserModel> &filteredUsers() const { return m_filteredUsers; }

Q_SIGNALS:
    void changed();

private:
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    QString m_search;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_total = 0;
    QLoggingCategory m_log{"ovik.users"};
    NetworkApiService m_api;
    QList<UserModel> m_users;
    QList<UserModel> m_filteredUsers;
};
