/*
 * Backs the learner home, combining what the opener passed with a snapshot of the signed-in user's
 * record. Until load runs, the shown name, image and e-mail are the opener's; load then fills the
 * stored copies, which take precedence from there on. The greeting, initials, avatar and most tile
 * actions build on those shown values, while the role always comes from the opener's flags. The
 * file also holds the picture link helper that the administrator dashboard shares.
 */
#include "screens/home/user_home_state.h"

#include "endpoints/url_builder.h"
#include "utils/app_navigator.h"
#include "screens/home/home_layout.h"
#include "screens/home/home_tile.h"
#include "utils/display_text.h"

QUrl profilePictureUrl(const QString &image)
{
    // Strict mode makes a malformed link an invalid QUrl instead of having Qt repair it.
    return image.isEmpty() ? QUrl() : QUrl(UrlBuilder::resource(image), QUrl::StrictMode);
}

QString UserHomeState::welcomeText() const
{
    return QStringLiteral("Welcome, ") + shownName() + QStringLiteral(" 👋");
}

QString UserHomeState::initials() const
{
    return HomeLayout::initials(shownName(), QStringLiteral("U"));
}

QString UserHomeState::drawerName() const
{
    return shownName().isEmpty() ? QStringLiteral("User") : shownName();
}

QString UserHomeState::roleBadge() const
{
    // Looks at isAdmin alone: a page opened with only fromAdmin set has the dashboard tile but the
    // "User" badge.
    return m_isAdmin ? QStringLiteral("Admin") : QStringLiteral("User");
}

QUrl UserHomeState::avatarUrl() const
{
    return profilePictureUrl(shownImage());
}

QVariantList UserHomeState::tiles() const
{
    // The list is built in display order, so the dashboard tile, when present, comes third: six
    // tiles with it, five without.
    QList<HomeTile> tiles{
        {QStringLiteral("notices"), QStringLiteral("Important\nInformation"), QStringLiteral("bell"), QColor(0xF59E0B), {}},
        {QStringLiteral("freeContent"), QStringLiteral("Free Files &\nQuiz Sets"), QStringLiteral("freeContent"), QColor(0x10B981), {}},
    };
    if (m_isAdmin || m_fromAdmin)
        tiles.append({QStringLiteral("dashboard"), QStringLiteral("Admin\nDashboard"), QStringLiteral("dashboard"), QColor(0x6366F1), {}});
    tiles.append({QStringLiteral("eps"), QStringLiteral("EPS TOPIK\nNew UBT"), QStringLiteral("book"), QColor(0x393A8F),
                  QStringLiteral("qrc:/qt/qml/Ovik/assets/ovik.jpg")});
    tiles.append({QStringLiteral("contact"), QStringLiteral("Contact Us"), QStringLiteral("chat"), QColor(0x0EA5E9), {}});
    tiles.append({QStringLiteral("logout"), QStringLiteral("Logout"), QStringLiteral("logout"), QColor(0xEF4444), {}});

    QVariantList list;
    for (const HomeTile &tile : tiles)
        list.append(tile.toVariant());
    return list;
}

void UserHomeState::load()
{
    const std::optional<UserModel> user = m_session ? m_session->user() : std::nullopt;
    // A record without the isLoggedIn flag counts as signed out.
    if (user && user->isLoggedIn.value_or(false)) {
        // Each field falls back on its own: one missing from the record takes the opener's value,
        // but one that is present and empty stays empty.
        m_storedName = DisplayText::clipped(user->fullName.value_or(m_fullName));
        m_storedImage = user->image.value_or(m_image);
        m_storedEmail = DisplayText::clipped(user->email.value_or(m_email));
    } else {
        // The copies are filled here too, so after load a later write to fullName, image or email
        // no longer changes the shown values until load runs again.
        m_storedName = DisplayText::clipped(m_fullName);
        m_storedImage = m_image;
        m_storedEmail = DisplayText::clipped(m_email);
    }
    Q_EMIT shownChanged();
}

void UserHomeState::activate(const QString &tileId, QObject *page)
{
    // Needs no navigator, so it is settled before the lookup; the page asks the user and carries
    // on from there.
    if (tileId == QLatin1String("logout")) {
        Q_EMIT logoutRequested();
        return;
    }
    AppNavigator *navigator = AppNavigator::forContext(page);
    if (!navigator)
        return;
    if (tileId == QLatin1String("notices")) {
        navigator->push(QStringLiteral("UserNoticeScreen"));
    } else if (tileId == QLatin1String("freeContent")) {
        navigator->push(QStringLiteral("LoginUserFreeFilesQuizSets"),
                        {{QStringLiteral("email"), shownEmail()}, {QStringLiteral("isAdmin"), m_isAdmin}});
    } else if (tileId == QLatin1String("dashboard")) {
        // Takes this page's place instead of stacking on it, so going back from the dashboard does
        // not return here.
        navigator->replace(page, QStringLiteral("AdminDashboardPage"),
                           {{QStringLiteral("fullName"), shownName()},
                            {QStringLiteral("image"), shownImage()},
                            {QStringLiteral("isAdmin"), m_isAdmin},
                            {QStringLiteral("email"), shownEmail()}});
    } else if (tileId == QLatin1String("eps")) {
        // The EPS section gets the opener's e-mail, which the stored one does not override.
        navigator->push(QStringLiteral("EPSSectionPage"),
                        {{QStringLiteral("email"), m_email.isEmpty() ? shownEmail() : m_email},
                         {QStringLiteral("isAdmin"), m_isAdmin}});
    } else if (tileId == QLatin1String("contact")) {
        navigator->push(QStringLiteral("ContactUsPage"));
    }
}
