/*
 * Starts the window against a loopback server and follows the splash to the home that the session
 * check leads to. The routing slots set the answer to /api/auth/me, open the window and compare
 * the page, its properties, the requests and the banners. The slots about a home made in the
 * background put a StepwiseIncubation on the engine, so the test decides how far the page gets,
 * and use pageBeingMade() and countPages() to find pages outside the stack. Answers and changed
 * Timings must be set before the AppWindow is made, since the splash starts with it.
 */
#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "screens/startup/flash_screen_controller.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"

#include <QPointer>
#include <QQmlIncubationController>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A page being made waits hidden in the window beside the stack.
QQuickItem *pageBeingMade(const AppWindow &app)
{
    const auto children = app.window->contentItem()->childItems();
    // Looks at the direct children of the content item and returns the first hidden page, or null
    // when there is none. Hidden pages deeper down, such as those inside the stack, are not
    // searched.
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickPage") && !child->isVisible())
            return child;
    }
    return nullptr;
}

// Makes pages only when the test says: what the window would make over its frames.
class StepwiseIncubation : public QQmlIncubationController
{
public:
    // Makes whatever waits, a step at a time, to the end.
    void finish()
    {
        // The count is read again at each step, so objects that begin on the way are finished too.
        // The bound of 1000 steps ends the loop if something never completes; the caller's own
        // checks then fail instead of the test hanging.
        for (int step = 0; step < 1000 && incubatingObjectCount() > 0; ++step)
            incubateFor(1);
    }
};

// The pages of the window with that name, shown or not, on the stack or not.
int countPages(QQuickItem *root, const QString &name)
{
    // Both the name and the type must match, so another item that happens to carry the page's name
    // is not counted. Visibility is not asked, which is how a leftover hidden page is found.
    int count = root->objectName() == name && root->inherits("QQuickPage") ? 1 : 0;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        count += countPages(child, name);
    return count;
}

const char *const kLearner = R"({"success":true,"data":{"id":2,"full_name":"Bo","email":"bo@ovik.test","role":"user"}})";
} // namespace

// The splash against a real backend on the loopback: which home each answer leads to.
class TestFlashScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void routesByRole_data();
    void routesByRole();
    void unreachableBackendShowsBannerAndGuestHome();
    void waitsTwoSecondsInTheProduct();
    void closingDuringTheSplashLeavesNothingWaiting();
    void homeIsMadeWhileTheSplashStaysThenShownOnce_data();
    void homeIsMadeWhileTheSplashStaysThenShownOnce();
    void homeMadeAheadGoesOnceTheStackLetsItGo();
    void splashGoneWhileTheHomeIsMadeLeavesNothing_data();
    void splashGoneWhileTheHomeIsMadeLeavesNothing();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestFlashScreen::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The splash is cut to 10 ms so that the routing slots run quickly; the slots that need
    // another wait replace the Timings before they open a window.
    m_env.emplace(m_server->origin(), Timings{.splash = 10ms, .afterRegistration = 10ms});
    QVERIFY(m_env->isReady());
}

void TestFlashScreen::cleanup()
{
    // The environment was built on the server's address, so it goes before the server does.
    m_env.reset();
    m_server.reset();
}

void TestFlashScreen::routesByRole_data()
{
    // The `values` column maps property names of the home page to what they must hold; properties
    // left out are not checked. The `banner` column is the start of the expected message, and an
    // empty one means that no banner may show.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("banner");

    const QVariantMap guest{{QStringLiteral("fullName"), QString()}};
    QTest::newRow("no session: guest home, no banner")
        << 401 << R"({"success":false,"message":"Unauthenticated"})" << "HomePage" << guest << "";
    QTest::newRow("role admin: dashboard")
        << 200
        << R"({"success":true,"data":{"id":1,"full_name":"Ada Min","image":"users/ada.jpg","email":"ada@ovik.test","phone":null,"role":"admin"}})"
        << "AdminDashboardPage"
        << QVariantMap{{QStringLiteral("fullName"), QStringLiteral("Ada Min")},
                       {QStringLiteral("image"), QStringLiteral("users/ada.jpg")},
                       {QStringLiteral("isAdmin"), true},
                       {QStringLiteral("email"), QStringLiteral("ada@ovik.test")}}
        << "";
    // The role is compared with its exact case: "Admin" is not "admin", so this user gets the
    // learner home with isAdmin false.
    QTest::newRow("role Admin with a capital: learner home")
        << 200 << R"({"success":true,"data":{"id":2,"full_name":"Bo","email":"bo@ovik.test","role":"Admin"}})"
        << "UserHomePage"
        << QVariantMap{{QStringLiteral("fullName"), QStringLiteral("Bo")},
                       {QStringLiteral("image"), QString()},
                       {QStringLiteral("isAdmin"), false},
                       {QStringLiteral("fromAdmin"), false},
                       {QStringLiteral("email"), QStringLiteral("bo@ovik.test")}}
        << "";
    QTest::newRow("no role: learner home, missing texts as empty")
        << 200 << R"({"success":true,"data":{"id":3}})" << "UserHomePage"
        << QVariantMap{{QStringLiteral("fullName"), QString()},
                       {QStringLiteral("image"), QString()},
                       {QStringLiteral("isAdmin"), false},
                       {QStringLiteral("fromAdmin"), false},
                       {QStringLiteral("email"), QString()}}
        << "";
    QTest::newRow("null role: learner home")
        << 200 << R"({"success":true,"data":{"id":4,"full_name":"Cy","role":null}})" << "UserHomePage"
        << QVariantMap{{QStringLiteral("fullName"), QStringLiteral("Cy")}, {QStringLiteral("isAdmin"), false}} << "";
    // The id is text where a number is expected, and that spoils the whole answer: although the
    // role says admin, the user is treated as a guest and an error is shown.
    QTest::newRow("mistyped field: banner and guest home")
        << 200 << R"({"success":true,"data":{"id":"five","role":"admin"}})" << "HomePage" << guest
        << "Error during get me: ";
}

void TestFlashScreen::routesByRole()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, home);
    QFETCH(QVariantMap, values);
    QFETCH(QString, banner);

    // Set before the window exists, because the splash asks for the session by itself after its 10
    // ms.
    m_server->answerJson("GET", "/api/auth/me", status, body.toStdString());
    AppWindow app;
    QVERIFY(app.isReady());
    QCOMPARE(app.currentPageName(), QStringLiteral("FlashScreen"));

    QTRY_COMPARE(app.currentPageName(), home);
    QTRY_VERIFY(app.isSettled());
    // The home is the only page: going back cannot reach the splash.
    QCOMPARE(app.depth(), 1);
    // The item itself is remembered, not its name, so that a second page of the same kind would
    // also count as a wrong move.
    QQuickItem *homePage = app.currentPage();
    QTest::keyClick(app.window, Qt::Key_Left, Qt::AltModifier);
    waitRoundTrips(1); // time for a wrong move back, which must not come
    QCOMPARE(app.currentPage(), homePage);
    // A property that the page lacks reads as an invalid QVariant and fails the comparison, so a
    // renamed property is noticed as well as a wrong value.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QCOMPARE(app.currentPage()->property(it.key().toUtf8().constData()), it.value());

    const auto requests = m_server->requests();
    const auto checks = std::count_if(requests.cbegin(), requests.cend(),
                                      [](const LoopbackServer::Request &r) { return r.path == "/api/auth/me"; });
    // One start asks for the session once. This also proves that the list is not empty before its
    // front is read below.
    QCOMPARE(checks, 1);
    // Nothing was stored, so nothing identifies a session.
    QVERIFY(!requests.front().hasHeader("Cookie"));
    QVERIFY(!requests.front().hasHeader("X-CSRF-Token"));

    auto *banners = app.window->findChild<BannerHost *>();
    QVERIFY(banners);
    if (banner.isEmpty()) {
        QCOMPARE(banners->rowCount(), 0);
    } else {
        QCOMPARE(banners->rowCount(), 1);
        // The rest of the message depends on the cause of the error, so only its beginning is
        // compared; the full text is printed on failure.
        QVERIFY2(banners->banners().constFirst().message.startsWith(banner),
                 qPrintable(banners->banners().constFirst().message));
    }
}

void TestFlashScreen::unreachableBackendShowsBannerAndGuestHome()
{
    // Replaces the address that init() gave the app with a port where nothing listens. The request
    // then fails at the connection, with no HTTP status to route by, and still has to end at the
    // guest home.
    QVERIFY(AppUrl::setBaseForTesting(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort())));
    AppWindow app;
    QVERIFY(app.isReady());
    QTRY_COMPARE(app.currentPageName(), QStringLiteral("HomePage"));
    auto *banners = app.window->findChild<BannerHost *>();
    QCOMPARE(banners->rowCount(), 1);
    QCOMPARE(banners->banners().constFirst().kind, BannerHost::Kind::Error);
    QVERIFY(banners->banners().constFirst().message.startsWith(QStringLiteral("Error during get me: ")));
}

void TestFlashScreen::waitsTwoSecondsInTheProduct()
{
    // Drops the short times of init() for the defaults of the product, which are what this slot is
    // about.
    Timings::setForTesting(Timings{});
    QCOMPARE(Timings::current().splash, 2000ms);
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    AppWindow app;
    QVERIFY(app.isReady());
    // Still inside the product's 2 s: nothing asked yet, the splash still shown.
    QTest::qWait(1500);
    // After 1.5 s of the 2 s splash there is half a second left, so a slow machine has some room
    // before this check would see the request.
    QCOMPARE(m_server->requestCount(), size_t(0));
    QCOMPARE(app.currentPageName(), QStringLiteral("FlashScreen"));
    // The 3 s run from the check above: about half a second of splash remains, and the rest is for
    // the request and the change of page.
    QTRY_COMPARE_WITH_TIMEOUT(app.currentPageName(), QStringLiteral("HomePage"), 3000);
}

void TestFlashScreen::closingDuringTheSplashLeavesNothingWaiting()
{
    // The window goes while the splash still waits: nothing runs afterwards, and nothing of
    // the wait outlives the window (the sanitizer build's leak check sees a frame left behind).
    Timings::setForTesting(Timings{.splash = std::chrono::hours(1), .afterRegistration = 10ms});
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    // Declared outside the block so that it outlives the window; a QPointer turns null when its
    // object is destroyed, which is what is waited for after the block.
    QPointer<QObject> controller;
    {
        AppWindow app;
        QVERIFY(app.isReady());
        QCOMPARE(app.currentPageName(), QStringLiteral("FlashScreen"));
        controller = app.currentPage()->findChild<FlashScreenController *>();
        QVERIFY(controller);
    }
    // Polled because the object may be deleted only once the event loop runs. The splash is set to
    // an hour, so the wait cannot have ended by itself in the meantime.
    QTRY_VERIFY(!controller);
    waitRoundTrips(1); // time for a request that must not be sent
    QCOMPARE(m_server->requestCount(), size_t(0));
}

void TestFlashScreen::homeIsMadeWhileTheSplashStaysThenShownOnce_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("home");

    QTest::newRow("guest") << 401 << R"({"success":false})" << "HomePage";
    QTest::newRow("learner") << 200 << kLearner << "UserHomePage";
    QTest::newRow("administrator")
        << 200 << R"({"success":true,"data":{"id":1,"full_name":"Ada","email":"ada@ovik.test","role":"admin"}})"
        << "AdminDashboardPage";
}

void TestFlashScreen::homeIsMadeWhileTheSplashStaysThenShownOnce()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, home);

    m_server->answerJson("GET", "/api/auth/me", status, body.toStdString());
    AppWindow app;
    QVERIFY(app.isReady());
    StepwiseIncubation incubation;
    // The controller must be in place before the answer arrives, or the home would be made without
    // waiting for the test. From here on, asynchronous objects advance only inside incubateFor().
    app.engine.setIncubationController(&incubation);

    // The answer came: the home is being made, and meanwhile the splash is what shows.
    QTRY_VERIFY(incubation.incubatingObjectCount() > 0);
    QCOMPARE(app.currentPageName(), QStringLiteral("FlashScreen"));
    QVERIFY(app.currentPage()->isVisible());
    QCOMPARE(app.depth(), 1);

    // Nothing else lets the home complete, so a switch seen after this line was caused by the page
    // being ready and not by time passing.
    incubation.finish();
    QTRY_COMPARE(app.currentPageName(), home);
    QTRY_VERIFY(app.isSettled());
    QCOMPARE(app.depth(), 1);
    QQuickItem *page = app.currentPage();
    // A page still sliding in would have a position other than 0, so the geometry is read only
    // once it has come to rest.
    QVERIFY(AppWindow::waitUntilAtRest(page));
    QVERIFY(page->isVisible());
    QCOMPARE(page->x(), 0.0);
    QCOMPARE(page->size(), app.stack->size());
    // One home in the window: nothing prepared or made beside it is left over.
    QTRY_COMPARE(countPages(app.window->contentItem(), home), 1);
    QCOMPARE(countPages(app.window->contentItem(), QStringLiteral("FlashScreen")), 0);
    // It follows the window as the stack's own pages do.
    app.window->resize(900, 700);
    // The home was made outside the stack, so its size could have been set once and then left
    // alone. The resize shows that it keeps following the window.
    QTRY_COMPARE(page->size(), QSizeF(900, 700));
}

void TestFlashScreen::homeMadeAheadGoesOnceTheStackLetsItGo()
{
    // The stack destroys only the pages it made; the home made ahead is destroyed by its
    // navigator once a sign-out or another screen has cleared it away.
    m_server->answerJson("GET", "/api/auth/me", 200, kLearner);
    AppWindow app;
    QVERIFY(app.isReady());
    QTRY_COMPARE(app.currentPageName(), QStringLiteral("UserHomePage"));
    QTRY_VERIFY(app.isSettled());
    // A QPointer is needed here: a plain pointer would dangle once the page is destroyed, and its
    // end could not be observed.
    QPointer<QQuickItem> home = app.currentPage();
    AppNavigator *navigator = AppNavigator::forContext(home);
    QVERIFY(navigator);
    navigator->pushAndClear(QStringLiteral("LoginPage"));
    QTRY_COMPARE(app.currentPageName(), QStringLiteral("LoginPage"));
    // The page name changes before the old home has to be gone, so its destruction is waited for
    // separately.
    QTRY_VERIFY(!home);
    QCOMPARE(app.depth(), 1);
}

void TestFlashScreen::splashGoneWhileTheHomeIsMadeLeavesNothing_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("another screen replaced the splash") << false;
    QTest::newRow("the window closed") << true;
}

void TestFlashScreen::splashGoneWhileTheHomeIsMadeLeavesNothing()
{
    QFETCH(bool, closeWindow);
    m_server->answerJson("GET", "/api/auth/me", 200, kLearner);
    // Outlives the block below, so the last check can tell whether the half-made page was
    // destroyed together with the window.
    QPointer<QQuickItem> unfinished;
    {
        AppWindow app;
        QVERIFY(app.isReady());
        // Declared after the window and therefore destroyed before it: in the row that closes the
        // window, both go while the page is still unfinished.
        StepwiseIncubation incubation;
        app.engine.setIncubationController(&incubation);
        QTRY_VERIFY(incubation.incubatingObjectCount() > 0);
        // Partly made.
        while (!unfinished && incubation.incubatingObjectCount() > 0) {
            // One millisecond at a time, looking after each step, so that the loop stops soon
            // after the page appears in the window and well before it is complete.
            incubation.incubateFor(1);
            unfinished = pageBeingMade(app);
        }
        QVERIFY(unfinished);
        // Guards the setup: had the home been completed already, the rest of the slot would test
        // an ordinary switch and pass without meaning anything.
        QVERIFY(incubation.incubatingObjectCount() > 0);
        if (!closeWindow) {
            AppNavigator::forContext(app.window)->pushAndClear(QStringLiteral("LoginPage"));
            QTRY_COMPARE(app.currentPageName(), QStringLiteral("LoginPage"));
            QTRY_VERIFY(app.isSettled());
            // Lets anything still in the making run to its end. If the abandoned home were among
            // it, this is when it would try to take the place of the login page.
            incubation.finish();
            waitRoundTrips(1); // time for a late switch, which must not come
            QCOMPARE(app.currentPageName(), QStringLiteral("LoginPage"));
            QCOMPARE(app.depth(), 1);
            QTRY_VERIFY(!unfinished);
            QCOMPARE(countPages(app.window->contentItem(), QStringLiteral("UserHomePage")), 0);
        }
    }
    // For the closed window this is the real check; in the other row the page has already gone
    // inside the block.
    QTRY_VERIFY(!unfinished);
}

OVIK_TEST_MAIN(TestFlashScreen)
#include "tst_flash_screen.moc"
