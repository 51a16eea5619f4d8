/*
 * Backs the guest home: turns an optional visitor name into the greeting and initials, lists the
 * fixed tiles and opens the screen behind a tapped one. Each tile id leads to a screen that is
 * pushed without properties, so one lookup table is enough.
 */
#include "screens/home/guest_home_state.h"

#include "utils/app_navigator.h"
#include "screens/home/home_layout.h"
#include "screens/home/home_tile.h"

QString GuestHomeState::shownName() const
{
    return m_fullName.isEmpty() ? QStringLiteral("Guest") : m_fullName;
}

QString GuestHomeState::welcomeText() const
{
    return QStringLiteral("Welcome to OVIK UBT, ") + shownName() + QStringLiteral(" 👋");
}

QString GuestHomeState::initials() const
{
    // The fallback "G" is reached only by a name made of spaces, since an empty name has already
    // become "Guest", whose initial is G as well.
    return HomeLayout::initials(shownName(), QStringLiteral("G"));
}

QVariantList GuestHomeState::tiles()
{
    const QList<HomeTile> tiles{
        {QStringLiteral("login"), QStringLiteral("Login /\nRegister"), QStringLiteral("login"), QColor(0x393A8F), {}},
        {QStringLiteral("notices"), QStringLiteral("Important\nInformation"), QStringLiteral("bell"), QColor(0xF59E0B), {}},
        {QStringLiteral("publicContent"), QStringLiteral("OVIK UTB"), QStringLiteral("folder"), QColor(0x10B981),
         QStringLiteral("qrc:/qt/qml/Ovik/assets/ovik.jpg")},
        {QStringLiteral("contact"), QStringLiteral("Contact Us"), QStringLiteral("chat"), QColor(0x0EA5E9), {}},
    };
    QVariantList list;
    for (const HomeTile &tile : tiles)
        list.append(tile.toVariant());
    return list;
}

void GuestHomeState::activate(const QString &tileId, QObject *page)
{
    // The keys must match the ids in tiles(); an unknown id, or a page without a navigator, opens
    // nothing.
    static const QHash<QString, QString> targets{
        {QStringLiteral("login"), QStringLiteral("LoginPage")},
        {QStringLiteral("notices"), QStringLiteral("UserNoticeScreen")},
        {QStringLiteral("publicContent"), QStringLiteral("GuestFreeFilesQuizSets")},
        {QStringLiteral("contact"), QStringLiteral("ContactUsPage")},
    };
    if (const auto target = targets.constFind(tileId); target != targets.cend())
        if (AppNavigator *navigator = AppNavigator::forContext(page))
            navigator->push(*target);
}
