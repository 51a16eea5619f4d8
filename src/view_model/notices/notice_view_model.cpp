#include "view_model/notices/notice_view_model.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/timings.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "utils/utils.h"

#include <QPointer>

Q_LOGGING_CATEGORY(lcNotices, "ovik.notices")

namespace {

QList<NoticeModel> parseList(const Json &list)
{
    QList<NoticeModel> notices;
    notices.reserve(qsizetype(list.size()));
    for (const Json &element : list)
        notices.append(NoticeModel::fromJson(element));
    return notices;
}

// The answer of a list request, or why there is none.
struct Fetched
{
    std::optional<Json> answer;
    QString failure;
};

QCoro::Task<Fetched> fetchAnswer(NetworkApiService &api, QString url)
{
    Fetched fetched;
    try {
        fetched.answer = co_await api.getApiResponse(url);
    } catch (const std::exception &error) {
        fetched.failure = errorText(error);
    }
    co_return fetched;
}

bool contains(const std::optional<QString> &text, const QString &term)
{
    return text.value_or(QString()).toLower().contains(term);
}

} // namespace

NoticeViewModel::NoticeViewModel(QObject *parent)
    : QObject(parent)
    , m_filtered(new RecordListModel<NoticeModel>(
          {
              {QByteArrayLiteral("noticeId"), [](const NoticeModel &n) { return QVariant(n.idText()); }},
              {QByteArrayLiteral("title"), [](const NoticeModel &n) { return QVariant(DisplayText::clipped(n.titleText())); }},
          },
          this))
{
    m_debounceTimer.setSingleShot(true);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        if (m_lastContext)
            refresh(m_lastContext);
    });
    connect(m_filtered, &PagedListModel::nextPageRequested, this, [this] { loadNextPage(m_lastContext); });
}

NoticeViewModel::~NoticeViewModel()
{
    m_disposed = true;
}

bool NoticeViewModel::isSuccess(const Json &answer)
{
    const auto success = answer.find("success");
    return success != answer.end() && success->is_boolean() && success->get<bool>();
}

void NoticeViewModel::notify()
{
    syncPaging();
    if (!m_disposed)
        Q_EMIT changed();
}

void NoticeViewModel::syncPaging()
{
    m_filtered->setLoading(m_isLoading);
    m_filtered->setLoadingMore(m_isLoadingMore);
    m_filtered->setPages(m_currentPage, m_lastPage);
    m_filtered->setSearch(m_searchQuery);
}

void NoticeViewModel::dispose()
{
    m_debounceTimer.stop();
    m_disposed = true;
}

QString NoticeViewModel::buildUrl(int page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
        {QStringLiteral("sort_by"), QStringLiteral("created_at")},
        {QStringLiteral("sort_order"), QStringLiteral("DESC")},
    };
    if (!m_searchQuery.isEmpty())
        query.append({QStringLiteral("search"), m_searchQuery});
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

QCoro::Task<> NoticeViewModel::fetchNotices(QObject *contextObject)
{
    if (m_disposed)
        co_return;
    QPointer<NoticeViewModel> self(this);
    QPointer<QObject> context(contextObject);
    m_lastContext = contextObject;
    const quint64 generation = ++m_generation;
    m_currentPage = 1;
    m_lastPage = 1;
    m_totalCount = 0;
    m_notices.clear();
    applyFilter();
    m_isLoading = true;
    notify();

    const QString url = buildUrl(1);
    const Fetched fetched = co_await fetchAnswer(m_api, url);
    const std::optional<Json> &answer = fetched.answer;
    const QString &failure = fetched.failure;
    if (!self || self->m_disposed)
        co_return;
    if (generation != m_generation) {
        // A newer load owns the list and the loading flag now.
        qCDebug(lcNotices) << "dropped the answer of a superseded notice load";
        co_return;
    }
    if (answer && isSuccess(*answer)) {
        parsePagination(*answer);
        m_notices = parseNotices(*answer);
        applyFilter();
    } else {
        m_notices.clear();
        applyFilter();
        if (answer)
            Utils::showApiResponse(*answer, context);
        else
            Utils::showApiResponse(Utils::errorResponse(QStringLiteral("Error fetching notices: ") + failure), context);
    }
    m_isLoading = false;
    notify();
}

QCoro::Task<> NoticeViewModel::fetchNextPage(QObject *contextObject)
{
    if (m_disposed || m_isLoadingMore || m_isLoading || m_currentPage >= m_lastPage)
        co_return;
    QPointer<NoticeViewModel> self(this);
    QPointer<QObject> context(contextObject);
    const quint64 generation = m_generation;
    m_isLoadingMore = true;
    notify();

    const QString url = buildUrl(m_currentPage + 1);
    const Fetched fetched = co_await fetchAnswer(m_api, url);
    const std::optional<Json> &answer = fetched.answer;
    const QString &failure = fetched.failure;
    if (!self || self->m_disposed)
        co_return;
    m_isLoadingMore = false;
    if (generation != m_generation) {
        // The list was reloaded (a new search) while this page travelled: it belongs to the old one.
        qCDebug(lcNotices) << "dropped a further page of a superseded notice load";
        notify();
        co_return;
    }
    if (answer && isSuccess(*answer)) {
        parsePagination(*answer);
        m_notices.append(parseNotices(*answer));
        applyFilter();
    } else if (answer) {
        Utils::showApiResponse(*answer, context);
    } else {
        Utils::showApiResponse(Utils::errorResponse(QStringLiteral("Error loading more: ") + failure), context);
    }
    notify();
}

void NoticeViewModel::searchNotices(const QString &query)
{
    if (m_disposed)
        return;
    m_searchQuery = query.trimmed().toLower();
    applyFilter();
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
        const auto first = [&](std::initializer_list<const char *> keys) -> std::optional<qint64> {
            for (const char *key : keys) {
                if (const auto value = JsonFields::optionalNumberAsInteger(pagination, key))
                    return value;
            }
            return std::nullopt;
        };
        if (const auto total = first({"total_count", "total"}))
            m_totalCount = int(*total);
        if (const auto current = first({"current_page"}))
            m_currentPage = int(*current);
        if (const auto last = first({"total_pages", "last_page"}))
            m_lastPage = int(*last);
    } catch (const std::exception &error) {
        qCWarning(lcNotices) << "notice paging block not understood:" << errorText(error);
    }
}

QList<NoticeModel> NoticeViewModel::parseNotices(const Json &answer) const
{
    try {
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

void NoticeViewModel::applyFilter()
{
    if (m_searchQuery.isEmpty()) {
        m_filtered->setRecords(m_notices);
        return;
    }
    QList<NoticeModel> kept;
    for (const NoticeModel &notice : m_notices) {
        if (contains(notice.title, m_searchQuery) || contains(notice.content, m_searchQuery))
            kept.append(notice);
    }
    m_filtered->setRecords(std::move(kept));
}
