#include "view_model/users/user_directory.h"

#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "view_model/list_answer.h"
#include "view_model/page_numbers.h"
#include "view_model/users/user_presentation.h"

Q_LOGGING_CATEGORY(lcUsers, "ovik.users")

namespace {

QList<RecordListModel<UserModel>::Role> userRoles()
{
    using Record = UserModel;
    return {
        {"userId", [](const Record &u) { return u.id ? QVariant(*u.id) : QVariant(); }},
        {"hasId", [](const Record &u) { return u.id.has_value(); }},
        // What a card shows of the backend's texts is clipped (see DisplayText); the record
        // handed to the sheets keeps them whole.
        {"fullName", [](const Record &u) { return DisplayText::clipped(u.fullName.value_or(QString())); }},
        {"title", [](const Record &u) { return DisplayText::clipped(UserPresentation::title(u)); }},
        {"dialogName", [](const Record &u) { return DisplayText::clipped(UserPresentation::dialogName(u)); }},
        {"email", [](const Record &u) { return DisplayText::clipped(u.email.value_or(QString())); }},
        {"emailOrDash", [](const Record &u) { return u.email ? DisplayText::clipped(*u.email) : QStringLiteral("—"); }},
        {"hasEmail", [](const Record &u) { return u.email.has_value(); }},
        {"phone", [](const Record &u) { return DisplayText::clipped(u.phone.value_or(QString())); }},
        {"imageUrl", [](const Record &u) { return UserPresentation::avatarUrl(u); }},
        {"initials", [](const Record &u) { return UserPresentation::initials(u.fullName); }},
        {"isAdmin", [](const Record &u) { return UserPresentation::isAdmin(u); }},
        {"offersMakeAdmin", [](const Record &u) { return UserPresentation::offersMakeAdmin(u); }},
    };
}

} // namespace

UserListModel::UserListModel(QObject *parent)
    : RecordListModel<UserModel>(userRoles(), parent)
{
}

UserDirectory::UserDirectory(std::function<void()> notify, QObject *parent)
    : QObject(parent)
    , m_list(this,
             {PagedLoader<UserModel, UserListModel>::itemsUnder("users", false, lcUsers()),
              [this](const Json &answer) { parsePagination(answer); }, false, {}, kPageSize},
             lcUsers(), notify)
    , m_notify(std::move(notify))
{
    m_debounceTimer.setSingleShot(true);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        m_list.setSearchAsGiven(m_pendingQuery.trimmed());
        fetchUsers(m_pendingContext);
    });
    connect(model(), &PagedListModel::nextPageRequested, this, [this] { fetchNextPage(m_pendingContext); });
}

void UserDirectory::setRole(std::optional<QString> role)
{
    if (role && role->isEmpty())
        role.reset();
    if (m_role == role)
        return;
    m_role = std::move(role);
    m_notify();
}

QString UserDirectory::listUrl(qint64 page) const
{
    UrlBuilder::Query query{{QStringLiteral("page"), QString::number(page)},
                            {QStringLiteral("per_page"), QString::number(kPageSize)},
                            {QStringLiteral("sort_by"), QStringLiteral("created_at")},
                            {QStringLiteral("sort_order"), QStringLiteral("DESC")}};
    UrlBuilder::appendSearch(query, m_list.search());
    if (m_role)
        query.append({QStringLiteral("role"), *m_role});
    return UrlBuilder::withQuery(UserEndpoints::userList(), query);
}

void UserDirectory::parsePagination(const Json &answer)
{
    ListAnswer::readPaging(answer, "pagination",
                           {{"total", [this](qint64 value) { m_list.total = value; }},
                            {"current_page", [this](qint64 value) { m_list.currentPage = value; }},
                            {"last_page", [this](qint64 value) { m_list.lastPage = value; }}},
                           lcUsers());
}

QCoro::Task<> UserDirectory::fetchUsers(QObject *context)
{
    m_pendingContext = context;
    co_await loadFirstPage(context);
}

QCoro::Task<> UserDirectory::loadFirstPage(QObject *context)
{
    m_list.resetPaging();
    co_await m_list.load(context, listUrl(1), true, QStringLiteral("Error fetching users: "));
}

QCoro::Task<> UserDirectory::fetchNextPage(QObject *context)
{
    co_await m_list.loadNext(context, listUrl(PageNumbers::after(m_list.currentPage)), QStringLiteral("Error loading more users: "));
}

QCoro::Task<> UserDirectory::reload(QObject *context)
{
    if (m_pendingContext)
        co_await loadFirstPage(m_pendingContext);
    else
        co_await fetchUsers(context);
}

void UserDirectory::searchUsers(QObject *context, const QString &query)
{
    m_pendingQuery = query;
    m_pendingContext = context;
    m_debounceTimer.start(Timings::current().userSearchDebounce);
}

void UserDirectory::openList(QObject *context)
{
    m_debounceTimer.stop();
    m_pendingQuery.clear();
    m_list.setSearchAsGiven(QString());
    fetchUsers(context);
}

void UserDirectory::clearSearch()
{
    m_list.setSearchAsGiven(QString());
    m_list.notify();
}
