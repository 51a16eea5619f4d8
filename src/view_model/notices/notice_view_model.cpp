/*
 * Loads the paged notice list and turns the backend's answers into records and paging numbers. The
 * public calls set the search or the screen and build a URL; the loader m_list sends it, has
 * parseNotices and parsePagination read a successful answer, and reports back through a callback
 * that emits changed. Debounced searches and page requests from the shown list both run against
 * the screen the loader remembers. After dispose the fetching coroutines return at once.
 */
#include "view_model/notices/notice_view_model.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/timings.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "utils/utils.h"
#include "view_model/page_numbers.h"

#include <QPointer>

Q_LOGGING_CATEGORY(lcNotices, "ovik.notices", QtInfoMsg)

namespace {

QList<NoticeModel> parseList(const Json &list)
{
    QList<NoticeModel> notices;
    notices.reserve(qsizetype(list.size()));
    for (const Json &element : list)
        notices.append(NoticeModel::fromJson(element));
    return notices;
}

bool contains(const std::optional<QString> &text, const QString &term)
{
    // An absent text counts as empty. The term arrives already lower-cased by the loader's
    // setSearch, so only the notice's side is lowered here.
    return text.value_or(QString()).toLower().contains(term);
}

bool noticeMatches(const NoticeModel &notice, const QString &term)
{
    return contains(notice.title, term) || contains(notice.content, term);
}

} // namespace

// The loader gets both parse functions and the local matcher; false means that the page number is
// taken from the answer's current_page instead of being counted by the loader.
NoticeViewModel::NoticeViewModel(QObject *parent)
    : QObject(parent)
    , m_list(this, {parseNotices, [this](const Json &answer) { parsePagination(answer); }, false, noticeMatches, kPageSize},
             lcNotices(), [this] {
                 if (!m_disposed)
                     Q_EMIT changed();
             })
{
    m_debounceTimer.setSingleShot(true);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        // Without a remembered screen the elapsed timer loads nothing.
        if (QObject *screen = m_list.screen())
            refresh(screen);
    });
    connect(filteredModel(), &PagedListModel::nextPageRequested, this, [this] { loadNextPage(m_list.screen()); });
}

NoticeViewModel::~NoticeViewModel()
{
    m_disposed = true;
}

void NoticeViewModel::notify()
{
    m_list.notify();
}

void NoticeViewModel::dispose()
{
    m_debounceTimer.stop();
    // This raises the loader's generation, so an answer still on its way no longer matches it and
    // is dropped.
    m_list.abandon();
    m_disposed = true;
}

QString NoticeViewModel::buildUrl(qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
        {QStringLiteral("sort_by"), QStringLiteral("created_at")},
        {QStringLiteral("sort_order"), QStringLiteral("DESC")},
    };
    UrlBuilder::appendSearch(query, m_list.search());
    return UrlBuilder::api({QStringLiteral("notices")}, query, UrlBuilder::Spaces::Plus);
}

void NoticeViewModel::refresh(QObject *page)
{
    fetchNotices(page);
}

void NoticeViewModel::loadNextPage(QObject *page)
{
    fetchNextPage(page);
}

void NoticeViewModel::openList(QObject *page)
{
    // A timer left running would load page 1 a second time. The search is emptied before the fetch
    // because buildUrl reads it.
    m_debounceTimer.stop();
    m_list.setSearch(QString());
    fetchNotices(page);
}

QCoro::Task<> NoticeViewModel::fetchNotices(QObject *context)
{
    if (m_disposed)
        co_return;
    m_list.setScreen(context);
    co_await loadFirstPage(context);
}

QCoro::Task<> NoticeViewModel::loadFirstPage(QObject *context)
{
    // Paging restarts at page 1 of 1, so an answer without paging numbers leaves no next page to
    // ask for. The true below empties the list before the request and again on failure.
    m_list.resetPaging();
    co_await m_list.load(context, buildUrl(1), true, QStringLiteral("Error fetching notices: "));
}

QCoro::Task<> NoticeViewModel::reloadAfterChange(QObject *context)
{
    if (m_disposed)
        co_return;
    co_await loadFirstPage(m_list.screenAfterChange(context));
}

QCoro::Task<> NoticeViewModel::fetchNextPage(QObject *context)
{
    if (m_disposed)
        co_return;
    co_await m_list.loadNext(context, buildUrl(PageNumbers::after(m_list.currentPage)),
                             QStringLiteral("Error loading more: "));
}

void NoticeViewModel::searchNotices(const QString &query)
{
    if (m_disposed)
        return;
    // Narrows the loaded notices at once. Each call restarts the timer, so of several terms typed
    // within the pause only the last reaches the backend.
    m_list.setSearch(query);
    notify();
    m_debounceTimer.start(Timings::current().noticeSearchDebounce);
}

void NoticeViewModel::parsePagination(const Json &answer)
{
    // Each key is read in turn; a value of the wrong type stops the reading there, and what
    // was read before it stays.
    try {
        const Json data = JsonFields::objectOrEmpty(answer, "data");
        const Json pagination = JsonFields::objectOrEmpty(data, "pagination");
        // The first key that gives a value wins; when none does, the loader's field keeps its
        // value. With a total of 25 and 10 notices a page, the loader caps the last page at 3.
        const auto first = [&](std::initializer_list<const char *> keys) -> std::optional<qint64> {
            for (const char *key : keys) {
                if (const auto value = JsonFields::optionalNumberAsInteger(pagination, key))
                    return value;
            }
            return std::nullopt;
        };
        if (const auto total = first({"total_count", "total"}))
            m_list.total = *total;
        if (const auto current = first({"current_page"}))
            m_list.currentPage = *current;
        if (const auto last = first({"total_pages", "last_page"}))
            m_list.lastPage = *last;
    } catch (const std::exception &error) {
        qCWarning(lcNotices) << "notice paging block not understood:" << errorText(error);
    }
}

QList<NoticeModel> NoticeViewModel::parseNotices(const Json &answer)
{
    try {
        // The list may sit under data.notices, under data.data when notices is missing or null, or
        // be data itself. Other shapes give an empty page, which ends the paging.
        const auto data = answer.find("data");
        if (data == answer.end())
            return {};
        if (data->is_object()) {
            auto list = data->find("notices");
            if (list == data->end() || list->is_null())
                list = data->find("data");
            if (list != data->end() && list->is_array())
                return parseList(*list);
            return {};
        }
        if (data->is_array())
            return parseList(*data);
    } catch (const std::exception &error) {
        // One malformed notice empties the whole page.
        qCWarning(lcNotices) << "notice page not understood:" << errorText(error);
    }
    return {};
}
