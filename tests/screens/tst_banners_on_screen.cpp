/*
 * Shows message banners in the real window, with a loopback server giving the answers that cause
 * them. openLogin() brings each slot to the login page as a guest; from there a refused sign-in, a
 * direct call to Utils or a slow registration sets off the message. The slots look at the banner
 * in two ways: through the item on screen, for position and text, and through the row count of the
 * BannerHost, for whether one exists at all. The server must exist before the environment, and its
 * answers must be set before the request that needs them.
 */
#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "quiet_wait.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "utils/utils.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Message banners in the real window: above the pages, at the bottom, across
// navigation, swipeable, and never for a screen that has gone.
class TestBannersOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void bannerSlidesInAtTheBottomAndStaysAcrossNavigation();
    void swipeDismissesEarly();
    void successBannerLeavesAfterItsTime();
    void noBannerForAClosedScreen();

private:
    std::unique_ptr<AppWindow> openLogin();
    QQuickItem *bannerMessage(AppWindow &app) const { return app.find(u"bannerMessage"_s); }

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestBannersOnScreen::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    // The message given here is the very text that the banner must show after the failed sign-in.
    m_server->answerJson("POST", "/api/auth/login", 401, R"({"success":false,"message":"Invalid credentials"})");
}

void TestBannersOnScreen::cleanup()
{
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestBannersOnScreen::openLogin()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage"_s && app->isSettled(); }, 5000))
        return {};
    // The click goes to where the tile is at that moment, so a tile still moving in could be
    // missed.
    if (!AppWindow::waitUntilAtRest(app->find(u"tile_login"_s)))
        return {};
    app->click(app->find(u"tile_login"_s));
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"LoginPage"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

void TestBannersOnScreen::bannerSlidesInAtTheBottomAndStaysAcrossNavigation()
{
    auto app = openLogin();
    QVERIFY(app);
    app->type(app->find(u"emailField"_s), u"ann@ovik.test"_s);
    app->type(app->find(u"passwordField"_s), u"wrong"_s);
    app->click(app->find(u"signInButton"_s));

    QQuickItem *message = nullptr;
    // The item is looked up again at each poll, since it does not exist until the answer has come
    // and the banner has been made.
    QTRY_VERIFY((message = bannerMessage(*app)));
    QCOMPARE(message->property("text").toString(), u"Invalid credentials"_s);
    // The error banner slides in over 2 seconds and then rests at the window's foot.
    QTRY_VERIFY_WITH_TIMEOUT(message->mapToScene(QPointF(0, message->height())).y() < app->window->height(), 3000);
    // The lower edge in window coordinates. In a window 800 high it must lie below 740 and above
    // 800, so the banner is near the foot yet fully inside.
    const qreal bottom = message->mapToScene(QPointF(0, message->height())).y();
    QVERIFY2(bottom > app->window->height() - 60, qPrintable(QString::number(bottom)));

    app->click(app->find(u"registerLink"_s));
    QTRY_COMPARE(app->currentPageName(), u"RegisterPage"_s);
    // The same item, not merely the same text: the banner was neither closed nor made anew by the
    // change of page.
    QCOMPARE(bannerMessage(*app), message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->property("text").toString(), u"Invalid credentials"_s);
}

void TestBannersOnScreen::swipeDismissesEarly()
{
    auto app = openLogin();
    QVERIFY(app);
    auto *banners = app->window->findChild<BannerHost *>();
    Utils::showSuccessBanner(u"Saved"_s, app->currentPage());
    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = bannerMessage(*app)));
    QVERIFY(AppWindow::waitUntilAtRest(message)); // the success banner's slide-in
    const QPoint start = message->mapToScene(QPointF(message->width() / 2, message->height() / 2)).toPoint();
    QTest::mousePress(app->window, Qt::LeftButton, Qt::NoModifier, start);
    // Twelve moves of 10 pixels, 10 ms apart, take the pointer 120 pixels upwards. A single jump
    // would not look like a drag made by hand.
    for (int dy = 10; dy <= 120; dy += 10)
        QTest::mouseMove(app->window, start - QPoint(0, dy), 10);
    QTest::mouseRelease(app->window, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 120), 10);
    // The limit is short because a banner left alone also goes in the end; a long wait could pass
    // without the swipe having worked.
    QTRY_COMPARE_WITH_TIMEOUT(banners->rowCount(), 0, 1000);
}

void TestBannersOnScreen::successBannerLeavesAfterItsTime()
{
    auto app = openLogin();
    QVERIFY(app);
    auto *banners = app->window->findChild<BannerHost *>();
    Utils::showSuccessBanner(u"Saved"_s, app->currentPage());
    QCOMPARE(banners->rowCount(), 1);
    // Still shown two seconds on, then gone.
    QTest::qWait(2000);
    QCOMPARE(banners->rowCount(), 1);
    // With the 2 s already waited, the banner has to leave between 2 and 3.5 s after it was shown.
    QTRY_COMPARE_WITH_TIMEOUT(banners->rowCount(), 0, 1500);
}

void TestBannersOnScreen::noBannerForAClosedScreen()
{
    LoopbackServer::Answer slow;
    slow.status = 422;
    // Long enough that the user has surely left before it, even in the instrumented build
    // on a loaded machine.
    slow.delay = 3000ms;
    slow.body = R"({"success":false,"message":"Email taken"})";
    // Set before the form is sent; the delay belongs to this answer alone, so the session check at
    // the start stays quick.
    m_server->answer("POST", "/api/auth/register", slow);

    auto app = openLogin();
    QVERIFY(app);
    app->click(app->find(u"registerLink"_s));
    QTRY_COMPARE(app->currentPageName(), u"RegisterPage"_s);
    QTRY_VERIFY(app->isSettled());
    app->type(app->find(u"fullNameField"_s), u"Ann Lee"_s);
    app->type(app->find(u"emailField"_s), u"ann@mail.com"_s);
    app->type(app->find(u"phoneField"_s), u"0123456789"_s);
    app->type(app->find(u"passwordField"_s), u"abcd123!"_s);
    app->type(app->find(u"confirmField"_s), u"abcd123!"_s);
    app->click(app->find(u"createAccountButton"_s));
    // The session check and the registration. Leaving before the request has reached the server
    // would not test a late answer.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));

    // The user leaves the page before the answer arrives.
    app->click(app->find(u"backButton"_s));
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    QTRY_VERIFY(app->isSettled());
    // Time for the late answer, which must show nothing on the page the user went to.
    waitPast(slow.delay);
    // Read only after the answer's delay has passed; a count of 0 taken earlier would prove
    // nothing.
    QCOMPARE(app->window->findChild<BannerHost *>()->rowCount(), 0);
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);
}

OVIK_TEST_MAIN(TestBannersOnScreen)
#include "tst_banners_on_screen.moc"
