#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// Sends the changes of one catalogue view model (a create, an edit, a status change, a
// delete) and shows how each went: busy from the start until the reload after it has
// finished; the answer shown as a banner on the asking screen while that screen is there;
// on success what the change asks forgotten (its form) and the list reloaded; a failure to
// send shown after the change's own prefix. Each gives whether the backend took the change.
class ChangeRunner : public QObject
{
    Q_OBJECT

public:
    // Sends the change through the backend client; it may throw before sending (a record
    // without an id), which counts as a failure to send.
    using Send = std::function<QCoro::Task<Json>(NetworkApiService &api)>;

    // After an accepted change, the list (a CatalogueList) loads page 1 of the folder's items
    // again, for the asking screen.
    template<typename List>
    ChangeRunner(List &list, std::function<void()> notify, QObject *parent = nullptr)
        : QObject(parent)
        , m_reload([&list](QObject *context, qint64 folderId) { return list.reloadAfterChange(context, folderId); })
        , m_notify(std::move(notify))
    {
    }

    [[nodiscard]] bool isBusy() const { return m_busy; }

    // onAccepted runs once the backend has taken the change, before the reload. False, with
    // nothing touched, when the owner went before the answer came.
    QCoro::Task<bool> run(QObject *context, qint64 folderId, QString errorPrefix, Send send,
                          std::function<void()> onAccepted = {});

private:
    std::function<QCoro::Task<>(QObject *context, qint64 folderId)> m_reload;
    std::function<void()> m_notify;
    bool m_busy = false;
    NetworkApiService m_api;
};
