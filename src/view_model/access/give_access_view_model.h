#pragma once

#include "model/signin/user_model.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The earlier access view model: a search text that, a pause after its last change, is
// matched against two lists that nothing fills, then notifies. Registered application-wide,
// read by no screen.
class GiveAccessViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    explicit GiveAccessViewModel(QObject *parent = nullptr);

    [[nodiscard]] QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    [[nodiscard]] const QList<UserModel> &users() const { return m_users; }
    [[nodiscard]] const QList<UserModel> &admins() const { return m_admins; }
    [[nodiscard]] bool isSearchPending() const { return m_debounce.isActive(); }

Q_SIGNALS:
    void searchTextChanged();
    void changed();

private:
    void debouncedSearch();

    QString m_searchText;
    QList<UserModel> m_users;
    QList<UserModel> m_admins;
    QList<UserModel> m_matches;
    QTimer m_debounce;
};
