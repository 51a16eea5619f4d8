/*
 * Runs the application window against a loopback HTTP server and checks the home screens: tiles,
 * drawer, logout dialog, grid layout and the display of backend text. The role in the server's
 * answer to GET /api/auth/me, or a 401, decides which home opens, so a test sets that answer first
 * and then calls start(). Where a saved identity matters, storeUser() also has to run before
 * start(), because the window takes its data in while it opens. After that, tests tap items by
 * object name and compare page name, stack depth and the requests the server recorded.
 */
#include "app_window.h"
#include "data/storage/memory_credential_store.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "view_model/signin/user_view_model.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// True once every tile of the current page has finished its entrance.
bool tilesInPlace(AppWindow &app)
{
    // No page yet is an ordinary state while polling, so it reads as "not in place" and the
    // caller's wait tries again.
    QQuickItem *page = app.currentPage();
    if (!page)
        return false;
    // Repeater delegates are children in the item tree only, so walk that one.
    QList<QQuickItem *> items;
    // A stack instead of recursion: each item taken off is kept and its children are pushed. The
    // visiting order does not matter, since the loop below looks at all of them.
    QList<QQuickItem *> pending{page};
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeLast();
        items.append(next);
        pending.append(next->childItems());
    }
    // Guards against a page whose delegates have not been created yet: with no tile found the
    // answer is false, so a wait cannot end on an empty grid.
    bool any = false;
    for (QQuickItem *item : items) {
        if (!item->objectName().startsWith(QLatin1String("tile_")))
            continue;
        any = true;
        if (item->opacity() < 1.0)
            return false;
    }
    return any;
}

// A drag from the window's left edge across the width of a drawer, as a finger or mouse makes it.
void dragFromTheLeftEdge(AppWindow &app)
{
    // The press lands 2 pixels from the edge, then 17 moves at x = 10, 30, ... 330 follow, 10 ms
    // apart. Small timed steps make it arrive as a drag and not as one jump. The release is at the
    // last move's position.
    const int y = app.window->height() / 2;
    QTest::mousePress(app.window, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    for (int x = 10; x <= 330; x += 20)
        QTest::mouseMove(app.window, QPoint(x, y), 10);
    QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, QPoint(330, y));
}

// Builds the body of a signed-in answer by pasting name and role between JSON quotes without
// escaping. A double quote or a backslash in either would break the JSON, so callers must avoid
// both.
std::string meAnswer(const char *role, const char *name = "Ann Lee")
{
    return std::string(R"({"success":true,"data":{"id":7,"full_name":")") + name
           + R"(","email":"ann@ovik.test","image":null,"role":")" + role + R"("}})";
}

} // namespace

// The three home screens, reached through the splash as at a real start.
class TestHomeScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void learnerHomeShowsStoredIdentity_data();
    void learnerHomeShowsStoredIdentity();
    void dashboardTileReplacesTheLearnerHome();
    void epsTileOpensTheSection();
    void drawerRowClosesThenActs_data();
    void drawerRowClosesThenActs();
    void aCoveredHomeOpensNoDrawerFromTheEdge();
    void gridFollowsTheWindowWidth_data();
    void gridFollowsTheWindowWidth();
    void learnerLogoutAsksFirst();
    void adminLogoutEndsServerSessionAndOpensGuestHome_data();
    void adminLogoutEndsServerSessionAndOpensGuestHome();
    void guestHomeGreetsTheVisitor();
    void backendTextIsPlainAndClipped_data();
    void backendTextIsPlainAndClipped();

private:
    std::unique_ptr<AppWindow> start(const QString &home);
    // The learner's home, then the EPS section opened from its tile and settled over it.
    std::unique_ptr<AppWindow> openTheEpsSectionFromTheLearnerHome();
    void storeUser(const QString &name, const QString &role);
    void tap(AppWindow &app, const QString &name);

    // Declared before m_env, which is built on this server's origin, so the default destruction
    // order also takes the environment down first.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestHomeScreens::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // Zero delays, so no test spends time on the splash or after a registration.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
}

void TestHomeScreens::cleanup()
{
    // Reverse of init(): the environment points at the server's origin and goes before it.
    m_env.reset();
    m_server.reset();
}

// Opens the window and waits up to 5 seconds for the named home to settle, then up to 5 more for
// its tiles. Failure is an empty pointer, because QVERIFY returns without a value and cannot be
// used here. Callers must check the result before using it.
std::unique_ptr<AppWindow> TestHomeScreens::start(const QString &home)
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == home && app->isSettled(); }, 5000))
        return {};
    // The tiles rise into place before they are tapped.
    if (!QTest::qWaitFor([&] { return tilesInPlace(*app); }, 5000))
        return {};
    return app;
}

std::unique_ptr<AppWindow> TestHomeScreens::openTheEpsSectionFromTheLearnerHome()
{
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer("user"));
    auto app = start(u"UserHomePage"_s);
    if (!app)
        return {};
    tap(*app, u"tile_eps"_s);
    // The page name alone is not enough: callers send keys and drags next, and these have to meet
    // a page that has stopped moving.
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"EPSSectionPage"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

// Saves a user together with the session "sess-1" and the token "csrf-1", which the
// administrator's logout test expects back as request headers. A failing QVERIFY leaves only this
// helper: the test is marked failed, but its body runs on.
void TestHomeScreens::storeUser(const QString &name, const QString &role)
{
    UserModel user;
    user.id = 7;
    user.fullName = name;
    user.email = u"stored@ovik.test"_s;
    user.role = role;
    user.csrfToken = u"csrf-1"_s;
    UserViewModel store;
    QVERIFY(await(store.saveUser(user, u"sess-1"_s)));
}

void TestHomeScreens::tap(AppWindow &app, const QString &name)
{
    // A missing item fails the test and returns before click() gets a null pointer. The caller
    // still continues to its next check.
    QQuickItem *item = app.find(name);
    QVERIFY2(item, qPrintable(name));
    app.click(item);
}

void TestHomeScreens::learnerHomeShowsStoredIdentity_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("welcome");
    QTest::addColumn<QString>("initials");
    // The server answers "Ann Lee" in both rows, so "Mina Park" on screen can only come from the
    // store. The second row shows that the server's name is used when the store is empty.
    QTest::newRow("stored identity wins") << true << u"Welcome, Mina Park 👋"_s << u"MP"_s;
    QTest::newRow("nothing stored: the opener's values") << false << u"Welcome, Ann Lee 👋"_s << u"AL"_s;
}

void TestHomeScreens::learnerHomeShowsStoredIdentity()
{
    QFETCH(bool, stored);
    QFETCH(QString, welcome);
    QFETCH(QString, initials);
    if (stored)
        storeUser(u"Mina Park"_s, u"user"_s);
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer("user"));
    auto app = start(u"UserHomePage"_s);
    QVERIFY(app);
    // Retried, since the name may arrive after the page has settled. Once the line is right, the
    // initials are compared a single time.
    QTRY_COMPARE(app->find(u"welcomeLine"_s)->property("text").toString(), welcome);
    QCOMPARE(app->find(u"avatarInitials"_s)->property("text").toString(), initials);
    // A learner opened by the splash has no dashboard tile.
    QVERIFY(app->find(u"tile_eps"_s));
    QVERIFY(!app->find(u"tile_dashboard"_s));
}

void TestHomeScreens::dashboardTileReplacesTheLearnerHome()
{
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer("admin"));
    auto app = start(u"AdminDashboardPage"_s);
    QVERIFY(app);
    // Kept for an address comparison later and not dereferenced, as the page may be gone by then.
    QQuickItem *firstDashboard = app->currentPage();
    tap(*app, u"tile_userHome"_s);
    QTRY_COMPARE(app->currentPageName(), u"UserHomePage"_s);
    QTRY_VERIFY(app->isSettled());
    // Marks a learner home opened from the dashboard; this is the case that has the dashboard tile
    // tapped below.
    QCOMPARE(app->currentPage()->property("fromAdmin").toBool(), true);
    // start() waited for the first page's tiles only, so this page needs its own wait before a
    // tap.
    QTRY_VERIFY(tilesInPlace(*app));
    tap(*app, u"tile_dashboard"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    QTRY_VERIFY(app->isSettled());
    QVERIFY(app->currentPage() != firstDashboard);
    // The stack is dashboard, learner home, then a new dashboard in the learner home's place.
    // Going back would give depth 1 and the first page object, a plain push would give depth 3.
    QCOMPARE(app->depth(), 2);
    QCOMPARE(app->currentPage()->property("fullName").toString(), u"Ann Lee"_s);
}

void TestHomeScreens::epsTileOpensTheSection()
{
    auto app = openTheEpsSectionFromTheLearnerHome();
    QVERIFY(app);
    // The desktop's back key leaves it as its back button would.
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(app->currentPageName(), u"UserHomePage"_s);
    // Depth 1 shows that the section was taken off the stack and no second home was put on top.
    QCOMPARE(app->depth(), 1);
}

void TestHomeScreens::drawerRowClosesThenActs_data()
{
    QTest::addColumn<bool>("dragged");
    QTest::newRow("opened by the menu button") << false;
    QTest::newRow("dragged open from the window's edge") << true;
}

void TestHomeScreens::drawerRowClosesThenActs()
{
    QFETCH(bool, dragged);
    // A 401 means nobody is signed in, which leads to the guest home.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    auto app = start(u"HomePage"_s);
    QVERIFY(app);
    if (dragged) {
        dragFromTheLeftEdge(*app);
    } else {
        tap(*app, u"menuButton"_s);
    }
    QQuickItem *row = nullptr;
    // The row is looked up anew on each try, because it may not exist until the drawer has opened.
    // The assignment keeps the last result for the lines below.
    QTRY_VERIFY((row = app->find(u"drawerRow_contact"_s)) && row->isVisible());
    // The drawer slides in, and a click is aimed at a position, so the row has to stand still
    // first.
    QVERIFY(AppWindow::waitUntilAtRest(row));
    app->click(row);
    QTRY_COMPARE(app->currentPageName(), u"ContactUsPage"_s);
    QCOMPARE(app->depth(), 2);
}

void TestHomeScreens::aCoveredHomeOpensNoDrawerFromTheEdge()
{
    auto app = openTheEpsSectionFromTheLearnerHome();
    QVERIFY(app);
    // The drag that opens the home's drawer, made over the page that covers the home.
    dragFromTheLeftEdge(*app);
    // Nothing signals that a drawer stayed shut, so some round trips give a wrongly opened one
    // time to appear.
    waitRoundTrips(4);
    const QQuickItem *row = app->find(u"drawerRow_contact"_s);
    // Both outcomes are fine: the row was never created, or it exists but is hidden.
    QVERIFY(!row || !row->isVisible());
    QCOMPARE(app->currentPageName(), u"EPSSectionPage"_s);
}

void TestHomeScreens::gridFollowsTheWindowWidth_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("spacing");
    // The learner grid grows from 2 to 3 to 4 columns at these widths, while the dashboard keeps 2
    // even at 1600. Spacing is 14 with two columns and 16 with more. QTest turns the plain
    // literals in the role column into QString.
    QTest::newRow("learner 400") << "user" << 400 << 2 << 14.0;
    QTest::newRow("learner 800") << "user" << 800 << 3 << 16.0;
    QTest::newRow("learner 1280") << "user" << 1280 << 4 << 16.0;
    QTest::newRow("dashboard 400") << "admin" << 400 << 2 << 14.0;
    QTest::newRow("dashboard 1600") << "admin" << 1600 << 2 << 14.0;
}

void TestHomeScreens::gridFollowsTheWindowWidth()
{
    QFETCH(QString, role);
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(qreal, spacing);
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer(role.toLatin1().constData()));
    auto app = start(role == u"admin" ? u"AdminDashboardPage"_s : u"UserHomePage"_s);
    QVERIFY(app);
    app->window->resize(width, 800);
    QQuickItem *grid = app->find(u"tileGrid"_s);
    // The resize takes effect through the event loop, so the column count is waited for. Spacing
    // is then read once.
    QTRY_COMPARE(grid->property("columns").toInt(), columns);
    QCOMPARE(grid->property("columnSpacing").toReal(), spacing);
    QQuickItem *tile = app->find(role == u"admin" ? u"tile_users"_s : u"tile_eps"_s);
    // Width divided by height. The learner at 800 has 3 columns and 0.8, so tiles are taller than
    // wide; at 1280 with 4 columns they are square. Two columns give 1.1 on both pages. The
    // tolerance of 0.01 absorbs rounding.
    const qreal ratio = role == u"admin" ? 1.1 : (columns == 2 ? 1.1 : columns == 3 ? 0.8 : 1.0);
    QTRY_VERIFY(qAbs(tile->width() / tile->height() - ratio) < 0.01);
}

void TestHomeScreens::learnerLogoutAsksFirst()
{
    storeUser(u"Ann Lee"_s, u"user"_s);
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer("user"));
    m_server->answerJson("POST", "/api/auth/logout", 200, R"({"success":true,"message":"Logged out"})");
    auto app = start(u"UserHomePage"_s);
    QVERIFY(app);
    QObject *dialog = app->findObject(u"logoutDialog"_s);
    QVERIFY(dialog);

    tap(*app, u"tile_logout"_s);
    // A Qt Quick popup reports opened after its enter transition and drops visible after its exit
    // transition. Waiting for these keeps the next tap from landing on a half-shown dialog.
    QTRY_VERIFY(dialog->property("opened").toBool());
    tap(*app, u"cancelLogoutButton"_s);
    QTRY_VERIFY(!dialog->property("visible").toBool());

    // Tapping outside the dialog is a no as well.
    tap(*app, u"tile_logout"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    waitRoundTrips(2); // time for a logout request that must not be sent
    // The one request is the /api/auth/me from the start, so neither refusal reached the server.
    QCOMPARE(m_server->requestCount(), size_t(1));

    tap(*app, u"tile_logout"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    tap(*app, u"confirmLogoutButton"_s);
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    // Login is the only page left, so there is no way back to the signed-in home.
    QCOMPARE(app->depth(), 1);
    QCOMPARE(m_server->lastRequest().path, std::string("/api/auth/logout"));
    QVERIFY(!await(UserViewModel().getUser()));
}

void TestHomeScreens::adminLogoutEndsServerSessionAndOpensGuestHome_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("backend confirms") << 200;
    // Both rows run the same checks: a 500 must still clear the stored user and lead to the guest
    // home.
    QTest::newRow("backend fails: the logout goes on") << 500;
}

void TestHomeScreens::adminLogoutEndsServerSessionAndOpensGuestHome()
{
    QFETCH(int, status);
    storeUser(u"Ada Min"_s, u"admin"_s);
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer("admin", "Ada Min"));
    m_server->answerJson("POST", "/api/auth/logout", status, R"({"message":"bye"})");
    auto app = start(u"AdminDashboardPage"_s);
    QVERIFY(app);
    QObject *dialog = app->findObject(u"logoutDialog"_s);
    tap(*app, u"tile_logout"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    tap(*app, u"confirmLogoutButton"_s);

    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);
    QTRY_VERIFY(app->isSettled());
    QCOMPARE(app->depth(), 1);
    // The guest home must not carry over the name of the administrator who just left.
    QCOMPARE(app->currentPage()->property("fullName").toString(), QString());
    const LoopbackServer::Request logout = m_server->lastRequest();
    QCOMPARE(logout.path, std::string("/api/auth/logout"));
    // Both values were saved by storeUser(), so the logout request went out with the session still
    // attached, although the store is empty by the end.
    QCOMPARE(logout.header("Cookie"), std::string("OVIK_SESSION=sess-1"));
    QCOMPARE(logout.header("X-CSRF-Token"), std::string("csrf-1"));
    QVERIFY(!await(UserViewModel().getUser()));
    // No banner: the administrator's logout reports nothing.
    QCOMPARE(app->window->findChild<BannerHost *>()->rowCount(), 0);
}

void TestHomeScreens::guestHomeGreetsTheVisitor()
{
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    auto app = start(u"HomePage"_s);
    QVERIFY(app);
    QCOMPARE(app->find(u"welcomeLine"_s)->property("text").toString(), u"Welcome to OVIK UBT, Guest 👋"_s);
    QCOMPARE(app->find(u"avatarInitials"_s)->property("text").toString(), u"G"_s);
    QCOMPARE(app->find(u"tile_login"_s)->property("label").toString(), u"Login / Register"_s);
    QVERIFY(!app->find(u"tile_logout"_s));
    tap(*app, u"tile_login"_s);
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    // Here login lies over the guest home and back is possible, unlike after a learner's logout,
    // where the depth is 1.
    QCOMPARE(app->depth(), 2);
}

void TestHomeScreens::backendTextIsPlainAndClipped_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("labels");
    // The drawer's labels are made when it opens.
    QTest::addColumn<bool>("drawerOpened");
    QTest::newRow("learner home and drawer") << u"user"_s << u"UserHomePage"_s
                                             << QStringList{u"welcomeLine"_s, u"drawerName"_s} << true;
    QTest::newRow("dashboard") << u"admin"_s << u"AdminDashboardPage"_s << QStringList{u"dashboardName"_s} << false;
}

void TestHomeScreens::backendTextIsPlainAndClipped()
{
    QFETCH(QString, role);
    QFETCH(QString, home);
    QFETCH(QStringList, labels);
    QFETCH(bool, drawerOpened);
    // A name holding markup, then padding far beyond what a line shows.
    const std::string markup = "<b>Bold</b><img src='" + m_server->url("/api/res/tracker.png").toStdString() + "'>";
    // 512 * 1024 is 524288 padding characters, against a limit of under 300 for the shown text.
    // The markup stands first, so clipping has to leave it whole and literal.
    const std::string name = markup + std::string(512 * 1024, 'x');
    m_server->answerJson("GET", "/api/auth/me", 200, meAnswer(role.toLatin1().constData(), name.c_str()));
    auto app = start(home);
    QVERIFY(app);
    if (drawerOpened)
        tap(*app, u"menuButton"_s);
    for (const QString &label : labels) {
        // Waits for the label to be shown, as those in the drawer appear only after the tap above.
        QQuickItem *item = app->waitForShown(label);
        QVERIFY2(item, qPrintable(label));
        QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
        const QString text = item->property("text").toString();
        QVERIFY2(text.contains(QString::fromStdString(markup)), qPrintable(label));
        QVERIFY2(text.size() < 300, qPrintable(label));
    }
    // Nothing the markup names was fetched.
    for (const auto &request : m_server->requests())
        QVERIFY(request.path.find("tracker") == std::string::npos);
}

// The moc include has to follow, because the class with Q_OBJECT is defined in this source file
// and not in a header.
OVIK_TEST_MAIN(TestHomeScreens)
#include "tst_home_screens.moc"
