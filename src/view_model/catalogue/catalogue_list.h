#pragma once

#include "data/app_exception.h"
#include "data/json.h"
#include "data/network/network_api_service.h"
#include "utils/utils.h"
#include "view_model/catalogue/list_answer.h"
#include "view_model/paged_list_model.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// The paged, searchable list that each catalogue view model holds: the loaded records and
// those the search lets through, both as list models for QML, the paging flags and
// numbers, and the first-page and next-page loads. Each load gets a number; an answer that
// arrives after a newer load started is dropped, so the list always matches the latest
// request (overlapping loads are otherwise not prevented).
template<typename Record, typename Model>
class CatalogueList
{
public:
    struct Settings
    {
        // The key of the items in an object-shaped answer.
        const char *itemsKey;
        // Whether an answer whose data is itself the list is read.
        bool bareListAllowed;
        // The view model counts pages itself (files, quiz sets) instead of taking the page
        // number from the answer (folders).
        bool countsPages;
    };

    CatalogueList(QObject *owner, Settings settings, const QLoggingCategory &log,
                  std::function<void(const Json &)> readPaging, std::function<void()> notify)
        : m_owner(owner)
        , m_settings(settings)
        , m_log(log)
        , m_readPaging(std::move(readPaging))
        , m_notify(std::move(notify))
        , m_all(new Model(owner))
        , m_shown(new Model(owner))
    {
    }

    [[nodiscard]] Model *all() const { return m_all; }
    [[nodiscard]] Model *shown() const { return m_shown; }
    [[nodiscard]] const QList<Record> &records() const { return m_records; }
    [[nodiscard]] const QList<Record> &filtered() const { return m_filtered; }
    [[nodiscard]] const QString &search() const { return m_search; }
    [[nodiscard]] bool canLoadNext() const { return !isFetchingMore && !isLoading && currentPage < lastPage; }

    // Trimmed and lower-cased; the shown list follows at once.
    void setSearch(const QString &text)
    {
        m_search = text.trimmed().toLower();
        refilter();
    }

    void resetPaging()
    {
        currentPage = 1;
        lastPage = 1;
    }

    void clear() { setRecords({}); }

    // Forgets the loaded records; what is shown stays until the next load.
    void dropLoaded()
    {
        m_records.clear();
        m_all->clear();
    }

    // Both list models take the paging state; then the owner notifies.
    void notify()
    {
        for (PagedListModel *model : {static_cast<PagedListModel *>(m_all), static_cast<PagedListModel *>(m_shown)}) {
            model->setLoading(isLoading);
            model->setLoadingMore(isFetchingMore);
            model->setPages(currentPage, lastPage);
            model->setSearch(m_search);
        }
        m_notify();
    }

    // Loads one page in place of the list. emptyFirst empties the list before the request
    // and again when it fails; otherwise a failure keeps what is shown.
    QCoro::Task<> load(QObject *contextObject, QString url, bool emptyFirst, QString errorPrefix)
    {
        QPointer<QObject> owner(m_owner);
        QPointer<QObject> context(contextObject);
        const quint64 generation = ++m_generation;
        if (emptyFirst)
            clear();
        isLoading = true;
        notify();
        try {
            const Json answer = co_await m_api.getApiResponse(url);
            if (!owner || generation != m_generation)
                co_return;
            if (ListAnswer::succeeded(answer)) {
                m_readPaging(answer);
                setRecords(parse(answer));
            } else {
                if (emptyFirst)
                    clear();
                Utils::showApiResponse(answer, context);
            }
        } catch (const std::exception &error) {
            if (!owner || generation != m_generation)
                co_return;
            if (emptyFirst)
                clear();
            Utils::showApiResponse(Utils::errorResponse(errorPrefix + errorText(error)), context);
        }
        isLoading = false;
        notify();
    }

    // Appends the page after the current one; nothing while a load runs or on the last page.
    QCoro::Task<> loadNext(QObject *contextObject, QString url, QString errorPrefix)
    {
        if (!canLoadNext())
            co_return;
        QPointer<QObject> owner(m_owner);
        QPointer<QObject> context(contextObject);
        const quint64 generation = m_generation;
        isFetchingMore = true;
        notify();
        try {
            const Json answer = co_await m_api.getApiResponse(url);
            if (!owner)
                co_return;
            // A reload started meanwhile: this page belongs to the list it replaced.
            if (generation == m_generation) {
                if (ListAnswer::succeeded(answer)) {
                    if (m_settings.countsPages)
                        ++currentPage;
                    m_readPaging(answer);
                    append(parse(answer));
                } else {
                    Utils::showApiResponse(answer, context);
                }
            }
        } catch (const std::exception &error) {
            if (!owner)
                co_return;
            if (generation == m_generation)
                Utils::showApiResponse(Utils::errorResponse(errorPrefix + errorText(error)), context);
        }
        isFetchingMore = false;
        notify();
    }

    bool isLoading = false;
    bool isFetchingMore = false;
    int currentPage = 1;
    int lastPage = 1;

private:
    [[nodiscard]] QList<Record> parse(const Json &answer) const
    {
        return ListAnswer::records<Record>(answer, m_settings.itemsKey, m_settings.bareListAllowed, m_log);
    }

    [[nodiscard]] bool matches(const Record &record) const
    {
        return m_search.isEmpty() || record.name.value_or(QString()).toLower().contains(m_search);
    }

    void setRecords(QList<Record> records)
    {
        m_records = std::move(records);
        refilter();
    }

    void refilter()
    {
        m_filtered.clear();
        for (const Record &record : std::as_const(m_records)) {
            if (matches(record))
                m_filtered.append(record);
        }
        m_all->setRecords(m_records);
        m_shown->setRecords(m_filtered);
    }

    // Filtering keeps order item by item, so a new page's matches go at the end.
    void append(const QList<Record> &page)
    {
        QList<Record> matching;
        for (const Record &record : page) {
            if (matches(record))
                matching.append(record);
        }
        m_records.append(page);
        m_filtered.append(matching);
        m_all->appendRecords(page);
        m_shown->appendRecords(matching);
    }

    QObject *m_owner;
    Settings m_settings;
    const QLoggingCategory &m_log;
    std::function<void(const Json &)> m_readPaging;
    std::function<void()> m_notify;
    Model *m_all;
    Model *m_shown;
    QList<Record> m_records;
    QList<Record> m_filtered;
    QString m_search;
    quint64 m_generation = 0;
    NetworkApiService m_api;
};
