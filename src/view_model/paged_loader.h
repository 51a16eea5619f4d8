#pragma once

#include "data/app_exception.h"
#include "data/json.h"
#include "data/timings.h"
#include "data/network/network_api_service.h"
#include "utils/utils.h"
#include "view_model/list_answer.h"
#include "view_model/paged_list_model.h"

#include <QDeadlineTimer>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>
#include <optional>

// The key by which a loaded record is told apart from the others: its id as text, empty when
// it has none (such a record always counts as new).
namespace PagedKeys {
[[nodiscard]] inline QString of(qint64 id) { return QString::number(id); }
[[nodiscard]] inline QString of(const std::optional<qint64> &id) { return id ? QString::number(*id) : QString(); }
[[nodiscard]] inline QString of(const std::optional<QString> &id) { return id.value_or(QString()); }
} // namespace PagedKeys

// The paged list that every server list of the application holds: the loaded records and
// those the local filter lets through, both as list models for QML, the paging flags and
// numbers, and the first-page and next-page loads. Each first-page load gets a number; an
// answer that arrives after a newer load started is dropped, so the list always matches the
// latest request. Further pages are appended, so the rows already shown stay.
//
// Paging ends, until the next first-page load, at the last page the answers report (capped
// by what their total supports at the page size, or at the first page's size when that was
// smaller), at a page that brings no record not already loaded, and after kBarrenPageLimit
// pages in a row that add nothing shown: a view that asks for pages until it is filled can
// never ask without end.
template<typename Record, typename Model = RecordListModel<Record>>
class PagedLoader
{
public:
    static constexpr int kBarrenPageLimit = 3;

    struct Settings
    {
        // The records of a successful answer.
        std::function<QList<Record>(const Json &)> readItems;
        // Reads the answer's paging numbers into the loader's fields.
        std::function<void(const Json &)> readPaging;
        // The list counts pages itself instead of taking the page number from the answer.
        bool countsPages = false;
        // The local filter; without one every loaded record is shown.
        std::function<bool(const Record &, const QString &search)> matches = {};
        // With a reported total, the last page is never past what the total fills at this
        // page size; 0 leaves the last page as reported.
        qint64 pageSize = 0;
        // How a page is fetched; without one, through the backend client with the session.
        std::function<QCoro::Task<Json>(const QString &url)> fetch = {};
    };

    PagedLoader(QObject *owner, Settings settings, const QLoggingCategory &log, std::function<void()> notify)
        : m_owner(owner)
        , m_settings(std::move(settings))
        , m_log(log)
        , m_notify(std::move(notify))
        , m_all(new Model(owner))
        , m_shown(new Model(owner))
    {
    }

    // The items under data.<key> (or a bare list as data itself, when allowed).
    [[nodiscard]] static std::function<QList<Record>(const Json &)> itemsUnder(const char *key, bool bareListAllowed,
                                                                               const QLoggingCategory &log)
    {
        return [key, bareListAllowed, &log](const Json &answer) {
            return ListAnswer::records<Record>(answer, key, bareListAllowed, log);
        };
    }

    [[nodiscard]] Model *all() const { return m_all; }
    [[nodiscard]] Model *shown() const { return m_shown; }
    [[nodiscard]] const QList<Record> &records() const { return m_all->records(); }
    [[nodiscard]] const QList<Record> &filtered() const { return m_shown->records(); }
    [[nodiscard]] const QString &search() const { return m_search; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    [[nodiscard]] bool canLoadNext() const
    {
        return !isFetchingMore && !isLoading && !m_ended && currentPage < lastPage;
    }
    // A next page failed a moment ago: until the pause has passed nothing asks for it again on
    // its own (both list models hold the same deadline), so a page that keeps failing is not
    // asked for on every tick of a scroll. A person's own "load more" still asks at once.
    [[nodiscard]] bool isNextPagePaused() const { return !m_nextPageRetry.hasExpired(); }

    // Lower-cased, and trimmed unless told otherwise; the shown list follows at once.
    void setSearch(const QString &text, bool trimmed = true)
    {
        m_search = (trimmed ? text.trimmed() : text).toLower();
        m_barrenPages = 0;
        refilter();
    }

    // Shows only the loaded records that `keeps` lets through (and the search, when set);
    // pages that add none of them count as adding nothing shown.
    void setShownOnly(std::function<bool(const Record &)> keeps)
    {
        m_keeps = std::move(keeps);
        refilter();
    }

    // The search as given, for lists the backend alone filters.
    void setSearchAsGiven(const QString &text) { m_search = text; }

    void resetPaging()
    {
        currentPage = 1;
        lastPage = 1;
        total = 0;
        m_ended = false;
        m_barrenPages = 0;
    }

    void clear() { setRecords({}); }

    // Drops every answer still on its way; the list stays as it is.
    void abandon()
    {
        ++m_generation;
        isLoading = false;
        isFetchingMore = false;
    }

    // Forgets the loaded records; what is shown stays until the next load.
    void dropLoaded()
    {
        m_all->clear();
        m_keys.clear();
    }

    // Both list models take the paging state; then the owner notifies.
    void notify()
    {
        for (PagedListModel *model : {static_cast<PagedListModel *>(m_all), static_cast<PagedListModel *>(m_shown)}) {
            model->setLoading(isLoading);
            model->setLoadingMore(isFetchingMore);
            model->setPages(currentPage, lastPage, m_ended);
            model->setSearch(m_search);
            model->setLoadFailed(lastLoadFailed, m_nextPageRetry);
        }
        m_notify();
    }

    // Loads one page in place of the list. emptyFirst empties the list before the request
    // and again when it fails; otherwise a failure keeps what is shown.
    QCoro::Task<> load(QObject *contextObject, QString url, bool emptyFirst, QString errorPrefix)
    {
        const quint64 generation = ++m_generation;
        if (emptyFirst)
            clear();
        m_ended = false;
        m_barrenPages = 0;
        lastLoadFailed = false;
        m_nextPageRetry = QDeadlineTimer();
        isLoading = true;
        // A next page still on its way belongs to the list being replaced.
        isFetchingMore = false;
        notify();
        // Awaited as a statement of its own: GCC 12 mishandles an awaited task inside a condition.
        const bool current = co_await fetchPage(contextObject, std::move(url), std::move(errorPrefix), generation,
                                                emptyFirst, &PagedLoader::takeFirstPage);
        if (!current)
            co_return;
        isLoading = false;
        notify();
    }

    // Appends the page after the current one; nothing while a load runs or once paging ended.
    QCoro::Task<> loadNext(QObject *contextObject, QString url, QString errorPrefix)
    {
        if (!canLoadNext())
            co_return;
        isFetchingMore = true;
        lastLoadFailed = false;
        notify();
        const bool current = co_await fetchPage(contextObject, std::move(url), std::move(errorPrefix), m_generation,
                                                false, &PagedLoader::takeNextPage);
        if (!current)
            co_return;
        isFetchingMore = false;
        m_nextPageRetry = lastLoadFailed ? QDeadlineTimer(Timings::current().pageRetryPause) : QDeadlineTimer();
        notify();
    }

    // The list's own screen: where its debounced search reloads and its further pages report.
    void setScreen(QObject *screen) { m_screen = screen; }
    [[nodiscard]] QObject *screen() const { return m_screen; }
    // Where the reload after a change made through a sheet or form reports: the list's own
    // screen while it is shown, so the sheet never takes the list over; the sheet only when
    // no list screen is known, and then it becomes the list's screen.
    [[nodiscard]] QObject *screenAfterChange(QObject *sheet)
    {
        if (!m_screen)
            m_screen = sheet;
        return m_screen;
    }

    bool isLoading = false;
    bool isFetchingMore = false;
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 total = 0;
    // The latest load got no successful answer.
    bool lastLoadFailed = false;

private:
    [[nodiscard]] QCoro::Task<Json> fetch(const QString &url)
    {
        if (m_settings.fetch)
            return m_settings.fetch(url);
        return m_api.getApiResponse(url);
    }

    // Fetches a page and hands a successful answer to take; a failure is logged and shown on
    // the context (the list emptied first when asked). False when the answer was superseded
    // by a newer load or the owner went meanwhile: nothing was touched then.
    QCoro::Task<bool> fetchPage(QObject *contextObject, QString url, QString errorPrefix, quint64 generation,
                                bool emptyOnFailure, void (PagedLoader::*take)(const Json &))
    {
        QPointer<QObject> owner(m_owner);
        QPointer<QObject> context(contextObject);
        Json failure;
        QString why;
        try {
            const Json answer = co_await fetch(url);
            if (!owner || generation != m_generation)
                co_return false;
            if (ListAnswer::succeeded(answer)) {
                (this->*take)(answer);
                co_return true;
            }
            failure = answer;
            why = QStringLiteral("no success");
        } catch (const std::exception &error) {
            if (!owner || generation != m_generation)
                co_return false;
            why = errorText(error);
            failure = Utils::errorResponse(errorPrefix + why);
        }
        if (emptyOnFailure)
            clear();
        failed(url, why);
        Utils::showApiResponse(failure, context);
        co_return true;
    }

    void takeFirstPage(const Json &answer)
    {
        QList<Record> page = m_settings.readItems(answer);
        m_settings.readPaging(answer);
        // A backend that sends fewer items a page than asked has more pages.
        m_seenPageSize = page.isEmpty() ? 0 : std::min<qint64>(m_settings.pageSize, page.size());
        capLastPage();
        if (page.isEmpty())
            endPaging("the first page brought no records");
        setRecords(std::move(page));
    }

    void failed(const QString &url, const QString &why)
    {
        lastLoadFailed = true;
        qCWarning(m_log).noquote() << "list load failed:" << url << "-" << why;
    }

    void takeNextPage(const Json &answer)
    {
        const qsizetype shownBefore = m_shown->count();
        QList<Record> page = m_settings.readItems(answer);
        const bool bringsNew = std::any_of(page.cbegin(), page.cend(), [this](const Record &record) {
            const QString key = PagedKeys::of(record.id);
            return key.isEmpty() || !m_keys.contains(key);
        });
        if (!bringsNew) {
            // The same page again, or none: asking on would bring nothing either.
            endPaging("a page brought no new records");
            return;
        }
        if (m_settings.countsPages)
            ++currentPage;
        m_settings.readPaging(answer);
        capLastPage();
        append(page);
        m_barrenPages = m_shown->count() > shownBefore ? 0 : m_barrenPages + 1;
        if (m_barrenPages >= kBarrenPageLimit)
            endPaging("pages in a row added nothing shown");
    }

    void endPaging(const char *why)
    {
        if (!m_ended && currentPage < lastPage)
            qCInfo(m_log) << "paging ended at page" << currentPage << "of" << lastPage << ":" << why;
        m_ended = true;
    }

    void capLastPage()
    {
        if (m_seenPageSize > 0 && total > 0)
            lastPage = std::min(lastPage, PagedListModel::pageCount(total, m_seenPageSize));
    }

    [[nodiscard]] bool matches(const Record &record) const
    {
        if (m_keeps && !m_keeps(record))
            return false;
        return !m_settings.matches || m_search.isEmpty() || m_settings.matches(record, m_search);
    }

    void setRecords(QList<Record> records)
    {
        m_keys.clear();
        for (const Record &record : std::as_const(records))
            m_keys.insert(PagedKeys::of(record.id));
        m_all->setRecords(std::move(records));
        refilter();
    }

    // While every loaded record is shown, the shown list shares the loaded list's records
    // rather than holding a second copy of each.
    void refilter()
    {
        QList<Record> filtered;
        for (const Record &record : m_all->records()) {
            if (matches(record))
                filtered.append(record);
        }
        if (filtered.size() == m_all->records().size())
            m_shown->setRecords(m_all->records());
        else
            m_shown->setRecords(std::move(filtered));
    }

    // Filtering keeps order item by item, so a new page's matches go at the end.
    void append(const QList<Record> &page)
    {
        QList<Record> matching;
        for (const Record &record : page) {
            m_keys.insert(PagedKeys::of(record.id));
            if (matches(record))
                matching.append(record);
        }
        const bool allShown = m_shown->count() == m_all->count() && matching.size() == page.size();
        m_all->appendRecords(page);
        if (allShown)
            m_shown->appendSharing(m_all->records());
        else
            m_shown->appendRecords(matching);
    }

    QObject *m_owner;
    Settings m_settings;
    const QLoggingCategory &m_log;
    std::function<void()> m_notify;
    std::function<bool(const Record &)> m_keeps;
    Model *m_all;
    Model *m_shown;
    QSet<QString> m_keys;
    QString m_search;
    quint64 m_generation = 0;
    bool m_ended = false;
    int m_barrenPages = 0;
    qint64 m_seenPageSize = 0;
    QPointer<QObject> m_screen;
    QDeadlineTimer m_nextPageRetry;
    NetworkApiService m_api;
};
