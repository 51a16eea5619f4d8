#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The earlier access view model: a search text that, 300 ms after its last change,
// filters two lists that nothing fills. Registered application-wide, read by no screen.
class GiveAccessViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Looked up through ViewModels")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    explicit GiveAccessViewModel(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_debounce.setSingleShot(true);
        m_debounce.setInterval(300);
        connect(&m_debounce, &QTimer::timeout, this, [this] {
            m_filteredUsers = m_users;
            m_filteredItems = m_items;
            Q_EMIT changed();
        });
    }

    [[nodiscard]] QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text)
    {
        if (m_searchText == text)
            return;
        m_searchText = text;
        Q_EMIT searchTextChanged();
        m_debounce.start();
    }

Q_SIGNALS:
    void searchTextChanged();
    void changed();

private:
    QString m_searchText;
    QVariantList m_users;
    QVariantList m_filteredUsers;
    QVariantList m_items;
    QVariantList m_filteredItems;
    QTimer m_debounce;
};
