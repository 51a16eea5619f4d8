#pragma once

#include "data/network/network_api_service.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The paged, searchable notice list that every user reads. Until the notices are built
// it holds only its starting state.
class NoticeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QVariantList notices READ notices NOTIFY changed)

public:
    explicit NoticeViewModel(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_searchDebounce.setSingleShot(true);
        m_searchDebounce.setInterval(500);
    }
    // The pending search reload is a child timer: it stops with the view model.
    ~NoticeViewModel() override = default;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_isLoadingMore; }
    [[nodiscard]] QString search() const { return m_search; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }
    [[nodiscard]] int total() const { return m_total; }
    [[nodiscard]] QVariantList notices() const { return m_filteredNotices; }

Q_SIGNALS:
    void changed();

protected:
    QLoggingCategory m_log{"ovik.notices"};
    NetworkApiService m_api;

private:
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    QString m_search;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_total = 0;
    QVariantList m_notices;
    QVariantList m_filteredNotices;
    QTimer m_searchDebounce;
};
