/*
 * Drives the real application window against a loopback server and checks what reaches the URL
 * launcher, the clipboard and the snack bar. Each test starts from a fresh server and environment,
 * clicks its way from the home page to the page under test, then sets how the recording launcher
 * behaves before the click that matters. The launcher's lists of asked and opened URLs are the
 * evidence. Expected values come from ContactLinks, so the rows follow the settings instead of
 * repeating them.
 */
#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "screens/contact/contact_links.h"
#include "recording_launcher.h"
#include "test_support.h"
#include "utils/url_launcher.h"
#include "test_environment.h"
#include "test_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;


// The contact page's cards through the launcher interface and the clipboard.
class TestContactPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void linksAreBuiltFromTheSettings();
    void tappingACard_data();
    void tappingACard();
    void copyIconCopiesWithoutOpening_data();
    void copyIconCopiesWithoutOpening();
    void forgotPasswordOpensOnlyWhatCanBeOpened();

private:
    std::unique_ptr<AppWindow> openContactPage();

    // The environment is built from the server's origin, so the server is declared first and, by
    // reverse destruction order, outlives it.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    // Not owned: it points at the recorder handed out by m_env and is valid only between init()
    // and cleanup().
    RecordingLauncher *m_launcher = nullptr;
};

void TestContactPage::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    // Registered before a test creates its window, so the answer is already in place when the
    // application asks who is signed in.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    m_launcher = &m_env->recordLaunches();
}

void TestContactPage::cleanup()
{
    // Teardown runs in reverse of init(). The window is a local of the test function, so it is
    // already destroyed by now.
    m_launcher = nullptr;
    m_env.reset();
    m_server.reset();
}

// Returns null when a step fails, because QVERIFY expands to a bare return and cannot be used in a
// function with a result. Callers must check the pointer before using it.
std::unique_ptr<AppWindow> TestContactPage::openContactPage()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage"_s && app->isSettled(); }, 5000))
        return {};
    // A settled page is not enough here: the tile itself must have stopped moving before it is
    // clicked.
    if (!AppWindow::waitUntilAtRest(app->find(u"tile_contact"_s)))
        return {};
    app->click(app->find(u"tile_contact"_s));
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"ContactUsPage"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

void TestContactPage::linksAreBuiltFromTheSettings()
{
    QCOMPARE(ContactLinks::composeUrl().toString(),
             QStringLiteral("https://mail.google.com/mail/?view=cm&fs=1&to=") + ContactLinks::email());
    QCOMPARE(ContactLinks::phoneUrl().scheme(), u"tel"_s);
    QCOMPARE(ContactLinks::phoneUrl().path(), ContactLinks::phone());
    QVERIFY(ContactLinks::phone().startsWith(u'+'));
    QVERIFY(ContactLinks::facebookUrl().endsWith(ContactLinks::facebookHandle()));
}

void TestContactPage::tappingACard_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("message");

    const QString compose = ContactLinks::composeUrl().toString();
    const QString tel = ContactLinks::phoneUrl().toString();
    // With canOpen false the URL is still expected in the opened list, so for this card the
    // launcher's answer must not block the launch. The phone and map rows with the same flags
    // expect a message and no launch.
    QTest::newRow("e-mail: opened although the launcher says no") << "emailCard" << false << false << compose << "";
    QTest::newRow("e-mail: a launcher failure is reported") << "emailCard" << true << true << "" << "Failed to open Gmail";
    QTest::newRow("phone: opened") << "phoneCard" << true << false << tel << "";
    QTest::newRow("phone: no handler") << "phoneCard" << false << false << "" << "No phone app available";
    // Here the launcher agrees and then fails, yet the user sees the same text as when there is no
    // handler.
    QTest::newRow("phone: launcher failure") << "phoneCard" << true << true << "" << "No phone app available";
    QTest::newRow("map: opened") << "locationCard" << true << false << ContactLinks::mapLink() << "";
    QTest::newRow("map: no handler") << "locationCard" << false << false << "" << "No maps app available";
    QTest::newRow("facebook: opened although the launcher says no") << "facebookCard" << false << false << ContactLinks::facebookUrl() << "";
    QTest::newRow("facebook: launcher failure") << "facebookCard" << true << true << "" << "Failed to open Facebook";
}

void TestContactPage::tappingACard()
{
    QFETCH(QString, card);
    QFETCH(bool, canOpen);
    QFETCH(bool, fail);
    QFETCH(QString, opens);
    QFETCH(QString, message);

    auto app = openContactPage();
    QVERIFY(app);
    // Set once the page is open and before the click, since the card consults the launcher on the
    // tap.
    m_launcher->canOpen = canOpen;
    m_launcher->fail = fail;
    app->click(app->find(card));

    // Every row expects exactly one question, even where the answer is ignored. Waiting for it
    // first also keeps the empty check below from passing merely because the tap has not been
    // handled yet.
    QTRY_COMPARE(m_launcher->asked.size(), 1);
    QObject *snackBar = app->findObject(u"snackBar"_s);
    if (opens.isEmpty()) {
        QVERIFY(m_launcher->opened.isEmpty());
    } else {
        QTRY_COMPARE(m_launcher->opened.size(), 1);
        QCOMPARE(m_launcher->opened.constFirst().toString(), opens);
    }
    if (message.isEmpty()) {
        waitRoundTrips(2); // time for a snack bar that must not show
        QVERIFY(!snackBar->property("visible").toBool());
    } else {
        QTRY_VERIFY(snackBar->property("visible").toBool());
        QCOMPARE(snackBar->property("message").toString(), message);
        QCOMPARE(snackBar->property("success").toBool(), false);
        // On view for 2 seconds: still there after 1.5.
        QTest::qWait(1500);
        QVERIFY(snackBar->property("visible").toBool());
        // Counting from when it was first seen, the snack bar must survive 1.5 s and be gone by
        // about 3 s, which brackets the 2 s display time with slack on both sides.
        QTRY_VERIFY_WITH_TIMEOUT(!snackBar->property("visible").toBool(), 1500);
    }
}

void TestContactPage::copyIconCopiesWithoutOpening_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copied");
    QTest::newRow("e-mail") << "emailCard" << ContactLinks::email() << ContactLinks::email();
    QTest::newRow("phone") << "phoneCard" << ContactLinks::phone() << ContactLinks::phone();
    // The shown and copied columns differ here, so copying the visible text would fail this row.
    QTest::newRow("map: the link, not its caption") << "locationCard" << "Google Maps" << ContactLinks::mapLink();
    QTest::newRow("facebook: the address, not the handle") << "facebookCard" << ContactLinks::facebookHandle()
                                                          << ContactLinks::facebookUrl();
}

void TestContactPage::copyIconCopiesWithoutOpening()
{
    QFETCH(QString, card);
    QFETCH(QString, shown);
    QFETCH(QString, copied);

    auto app = openContactPage();
    QVERIFY(app);
    // Clears what an earlier row may have left, so a match can only come from this click.
    QGuiApplication::clipboard()->clear();
    QQuickItem *cardItem = app->find(card);
    // Looked up inside the card, not the whole window, so that the value and button belong to the
    // card under test.
    QCOMPARE(cardItem->findChild<QQuickItem *>(u"cardValue"_s)->property("text").toString(), shown);
    app->click(cardItem->findChild<QQuickItem *>(u"copyButton"_s));

    QTRY_COMPARE(QGuiApplication::clipboard()->text(), copied);
    QObject *snackBar = app->findObject(u"snackBar"_s);
    QTRY_VERIFY(snackBar->property("visible").toBool());
    QCOMPARE(snackBar->property("message").toString(), u"Copied to clipboard"_s);
    QCOMPARE(snackBar->property("success").toBool(), true);
    // Checked after the snack bar has appeared, when the click has surely been handled.
    QVERIFY(m_launcher->asked.isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestContactPage::forgotPasswordOpensOnlyWhatCanBeOpened()
{
    auto app = std::make_unique<AppWindow>();
    QVERIFY(app->isReady());
    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);
    QTRY_VERIFY(app->isSettled());
    QVERIFY(AppWindow::waitUntilAtRest(app->find(u"tile_login"_s)));
    app->click(app->find(u"tile_login"_s));
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    QTRY_VERIFY(app->isSettled());
    app->click(app->find(u"forgotPasswordLink"_s));
    QTRY_COMPARE(app->currentPageName(), u"ForgotPasswordPage"_s);
    QTRY_VERIFY(app->isSettled());

    m_launcher->canOpen = false;
    // Must be set up before the click. It also acts as a check: QTest fails the test if the
    // expected message never arrives.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"Could not launch "_s));
    app->click(app->find(u"contactFacebookButton"_s));
    QTRY_COMPARE(m_launcher->asked.size(), 1);
    // Unlike the Facebook card on the contact page, this button respects a refusal.
    QVERIFY(m_launcher->opened.isEmpty());

    m_launcher->canOpen = true;
    app->click(app->find(u"contactFacebookButton"_s));
    // The list was not cleared, so a size of 1 means only the second click opened something.
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    QCOMPARE(m_launcher->opened.constFirst().toString(), ContactLinks::facebookUrl());
    QCOMPARE(app->currentPageName(), u"ForgotPasswordPage"_s);
}

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included at the
// end.
OVIK_TEST_MAIN(TestContactPage)
#include "tst_contact_page.moc"
