#pragma once

#include "data/json.h"
#include "data/timings.h"
#include "view_model/catalogue/catalogue_lists.h"
#include "view_model/page_numbers.h"
#include "view_model/paged_list_model.h"
#include "view_model/paged_loader.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <functional>
#include <optional>

// One list of the catalogue behind its view model (the folders, or a folder's files or quiz
// sets): the PagedLoader searched by name, the screen and folder of its last load, where its
// list models' next pages and its debounced search reload go, and its reload after a change.
// What tells the lists apart comes in as Settings: the answer's shape, a page's URL and the
// texts of its failures. A list of no folder (the folders themselves) is given any one id.
template<typename Record, typename Model>
class CatalogueList : public QObject
{
public:
    using Loader = PagedLoader<Record, Model>;

    struct Settings
    {
        // The records are data.<itemsKey>, or data itself when it is a bare list and that is allowed.
        const char *itemsKey;
        bool bareListAllowed;
        // Reads the answer's paging numbers into the loader.
        std::function<void(const Json &answer, Loader &list, const QLoggingCategory &log)> readPaging;
        // The list counts pages itself instead of taking the page number from the answer.
        bool countsPages;
        qint64 pageSize;
        // The URL of one page of the folder's list, with the current search.
        std::function<QString(qint64 folderId, qint64 page)> pageUrl;
        // The banner prefixes of a failed load and of a failed next page.
        QString loadError;
        QString nextPageError;
        // Typing reloads page 1 once the typing pauses; otherwise the search only filters what
        // is loaded (and rides on the later requests).
        bool searchReloads = false;
        // The reload after a change waits a moment first.
        bool pausesBeforeReload = false;
    };

    CatalogueList(Settings settings, const QLoggingCategory &log, std::function<void()> notify)
        : m_settings(std::move(settings))
        , m_log(log)
        , m_list(this,
                 {Loader::itemsUnder(m_settings.itemsKey, m_settings.bareListAllowed, log),
                  [this](const Json &answer) { m_settings.readPaging(answer, m_list, m_log); },
                  m_settings.countsPages, nameMatches<Record>, m_settings.pageSize},
                 log, std::move(notify))
    {
        m_searchReload.setSingleShot(true);
        connect(&m_searchReload, &QTimer::timeout, this, [this] {
            // Only while the screen that last loaded the list is still shown.
            if (m_list.screen() && m_folderId)
                fetch(m_list.screen(), *m_folderId, true);
        });
        for (PagedListModel *model : {m_list.all(), m_list.shown()}) {
            connect(model, &PagedListModel::nextPageRequested, this, [this] {
                if (m_folderId)
                    fetchNext(m_list.screen(), *m_folderId);
            });
        }
    }

    // What the list holds, read-only: its records and list models, its paging numbers and flags.
    [[nodiscard]] const Loader &loader() const { return m_list; }

    // The list models take the paging state; then the owner is told.
    void notify() { m_list.notify(); }
    // The shown list holds only the loaded records `keeps` lets through.
    void setShownOnly(std::function<bool(const Record &)> keeps) { m_list.setShownOnly(std::move(keeps)); }

    // The folder's list for the screen, which becomes the list's own. refresh starts again
    // from page 1 with empty lists; without it the current page is loaded again in place of
    // the list.
    QCoro::Task<> fetch(QObject *context, qint64 folderId, bool refresh)
    {
        m_list.setScreen(context);
        m_folderId = folderId;
        co_await load(context, folderId, refresh);
    }

    // The page after the current one, appended; only when no load runs and one is left.
    QCoro::Task<> fetchNext(QObject *context, qint64 folderId)
    {
        co_await m_list.loadNext(context, m_settings.pageUrl(folderId, PageNumbers::after(m_list.currentPage)),
                                 m_settings.nextPageError);
    }

    // Page 1 again after a change made through a sheet; the list's own screen stays where
    // its search and pages report (the sheet becomes it only when none is known).
    QCoro::Task<> reloadAfterChange(QPointer<QObject> context, qint64 folderId)
    {
        if (m_settings.pausesBeforeReload) {
            QPointer<QObject> self(this);
            co_await QCoro::sleepFor(Timings::current().catalogueReloadPause);
            if (!self)
                co_return;
        }
        // The list now holds this folder's items, so its next pages are this folder's too.
        m_folderId = folderId;
        co_await load(m_list.screenAfterChange(context), folderId, true);
    }

    // Filters the loaded records at once; a reloading search also starts its wait again.
    // The owner notifies.
    void setSearch(const QString &text)
    {
        m_list.setSearch(text);
        if (m_settings.searchReloads)
            m_searchReload.start(Timings::current().catalogueSearchDebounce);
    }
    // Empties the search without a reload.
    void clearSearch() { m_list.setSearch(QString()); }
    void cancelSearchReload() { m_searchReload.stop(); }

    // Empties the loaded list (what is shown stays until the next load).
    void reset()
    {
        m_list.dropLoaded();
        m_list.isLoading = false;
        notify();
    }

private:
    // A load that leaves the list's own screen as it is.
    QCoro::Task<> load(QObject *context, qint64 folderId, bool refresh)
    {
        if (refresh)
            m_list.resetPaging();
        co_await m_list.load(context, m_settings.pageUrl(folderId, m_list.currentPage), refresh,
                             m_settings.loadError);
    }

    Settings m_settings;
    const QLoggingCategory &m_log;
    Loader m_list;
    QTimer m_searchReload;
    // The folder of the last load: where the list's own next pages and search reloads go.
    std::optional<qint64> m_folderId;
};
