/*
 * Backs the administrator dashboard: the page writes the identity and session properties, reads
 * the derived name, initials, avatar link and tile list, and hands the id of a tapped tile to
 * activate. Tiles that open a screen go through the navigator found for the page, while the logout
 * tile only emits logoutRequested. The logout itself is a coroutine started after the
 * confirmation, and it rechecks the dashboard, the page and the session store after its awaits
 * because each may be gone by then.
 */
#include "screens/home/admin_dashboard_state.h"

#include "data/app_exception.h"
#include "data/network/network_api_service.h"
#include "endpoints/endpoints.h"
#include "utils/app_navigator.h"
#include "screens/home/home_layout.h"
#include "screens/home/home_tile.h"
#include "screens/home/user_home_state.h"
#include "view_model/catalogue/updated_folder_view_model.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDashboard, "ovik.dashboard", QtInfoMsg)

QString AdminDashboardState::displayName() const
{
    return m_fullName.isEmpty() ? QStringLiteral("Admin") : m_fullName;
}

// Works from the raw name, not displayName, so an empty or whitespace-only name gives "A" and "Ann
// Lee" gives "AL".
QString AdminDashboardState::initials() const
{
    return HomeLayout::initials(m_fullName, QStringLiteral("A"));
}

QUrl AdminDashboardState::avatarUrl() const
{
    return profilePictureUrl(m_image);
}

QVariantList AdminDashboardState::tiles()
{
    // activate matches on these ids, so a new tile needs a branch or a targets entry there;
    // without one a tap does nothing. The colours are 0xRRGGBB, which QColor takes as opaque.
    const QList<HomeTile> tiles{
        {QStringLiteral("userHome"), QStringLiteral("User Home"), QStringLiteral("home"), QColor(0x4F8EF7), {}},
        {QStringLiteral("folders"), QStringLiteral("Manage Folders"), QStringLiteral("folder"), QColor(0xF59E0B), {}},
        {QStringLiteral("users"), QStringLiteral("User Management"), QStringLiteral("users"), QColor(0x10B981), {}},
        {QStringLiteral("notices"), QStringLiteral("Notices"), QStringLiteral("bell"), QColor(0x8B5CF6), {}},
        {QStringLiteral("access"), QStringLiteral("Give Access"), QStringLiteral("key"), QColor(0x0EA5E9), {}},
        {QStringLiteral("logout"), QStringLiteral("Logout"), QStringLiteral("logout"), QColor(0xEF4444), {}},
    };
    QVariantList list;
    for (const HomeTile &tile : tiles)
        list.append(tile.toVariant());
    return list;
}

void AdminDashboardState::activate(const QString &tileId, QObject *page)
{
    static const QHash<QString, QString> targets{
        {QStringLiteral("users"), QStringLiteral("UserManagementScreen")},
        {QStringLiteral("notices"), QStringLiteral("AdminNoticeScreen")},
        {QStringLiteral("access"), QStringLiteral("GiveAccessPage")},
    };
    // Comes before the navigator lookup, so the request for confirmation goes out even when the
    // page has no navigator.
    if (tileId == QLatin1String("logout")) {
        Q_EMIT logoutRequested();
        return;
    }
    AppNavigator *navigator = AppNavigator::forContext(page);
    if (!navigator)
        return;
    if (tileId == QLatin1String("userHome")) {
        navigator->push(QStringLiteral("UserHomePage"),
                        {{QStringLiteral("fullName"), m_fullName},
                         {QStringLiteral("image"), m_image},
                         {QStringLiteral("isAdmin"), m_isAdmin},
                         {QStringLiteral("fromAdmin"), true},
                         {QStringLiteral("email"), m_email}});
    } else if (tileId == QLatin1String("folders")) {
        // The folder management starts clean with a folder list of its own, which the
        // screen takes over and releases when it closes; until then the dashboard holds it.
        auto *folders = new UpdatedFolderViewModel(page);
        // The page is the parent of the view model, so the model is deleted with the page unless
        // it is given another parent. The cast makes the variant hold a plain QObject pointer.
        navigator->push(QStringLiteral("FolderManagementScreen"),
                        {{QStringLiteral("viewModel"), QVariant::fromValue(static_cast<QObject *>(folders))}});
    } else if (const auto target = targets.constFind(tileId); target != targets.cend()) {
        navigator->push(*target);
    }
}

QCoro::Task<> AdminDashboardState::logout(QObject *pageObject)
{
    if (m_isLoggingOut)
        co_return;
    // Any of the three can be destroyed while the coroutine is suspended. The session has a guard
    // of its own so that the store is still cleared when the dashboard goes first.
    QPointer<AdminDashboardState> self(this);
    QPointer<QObject> page(pageObject);
    QPointer<UserViewModel> session(m_session);
    // Set before the first co_await, so that a second call made while the request is pending
    // returns at the check above.
    m_isLoggingOut = true;
    Q_EMIT isLoggingOutChanged();

    // The server session ends too; whatever the backend answers, the logout goes on.
    try {
        NetworkApiService api;
        (void)co_await api.getPostApiResponse(AuthEndpoints::logout(), Json::object());
    } catch (const std::exception &error) {
        qCWarning(lcDashboard) << "logout request failed:" << errorText(error);
    }
    if (session)
        (void)co_await session->removeUser();

    if (self) {
        m_isLoggingOut = false;
        Q_EMIT isLoggingOutChanged();
    }
    if (page)
        if (AppNavigator *navigator = AppNavigator::forContext(page))
            navigator->pushAndClear(QStringLiteral("HomePage"), {{QStringLiteral("fullName"), QString()}});
}
