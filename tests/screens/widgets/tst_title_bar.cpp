/*
 * Opens each screen of a data table over the home page, clicks its back button and checks that the
 * home page is current again at the old stack depth. init() and cleanup() run around every row, so
 * each has its own server and environment. The window is local to the test body and is gone before
 * cleanup() takes these down.
 */
#include "app_window.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The coloured bar the pages share: its back button leaves the page that holds it, and
// its title shows the page's title, in the real window.
class TestTitleBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void backLeavesThePage_data();
    void backLeavesThePage();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestTitleBar::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The environment needs the server's origin, so the server is made first.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    // Registered before the test body builds the window, so the answer is ready for whatever the
    // window asks at start.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
}

void TestTitleBar::cleanup()
{
    // Reverse order of init(): the environment goes while the server it points to still exists.
    m_env.reset();
    m_server.reset();
}

void TestTitleBar::backLeavesThePage_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("title"); // the title label's object name and the text it shows
    QTest::addColumn<QString>("text");

    // The quiz row expects `quizSetName` as its title, so the two texts must change together.
    const QVariantMap quizSet{{u"quizSetId"_s, 7},           {u"quizSetName"_s, u"Workplace Safety"_s},
                              {u"folderId"_s, u"3"_s},       {u"folderName"_s, u"Workplace Korean"_s},
                              {u"userEmail"_s, u"a@b.c"_s},  {u"isAdmin"_s, false},
                              {u"fullName"_s, u"Kim"_s},     {u"sessionEmail"_s, u"a@b.c"_s}};
    const QVariantMap learner{{u"userId"_s, 5}, {u"fullName"_s, u"Kim"_s}, {u"email"_s, u"a@b.c"_s}, {u"isAdmin"_s, false}};
    // An empty title name skips the label check; such a row tests only the back button.
    QTest::newRow("contact") << "ContactUsPage" << QVariantMap() << "" << "";
    QTest::newRow("forgotten password") << "ForgotPasswordPage" << QVariantMap() << "" << "";
    QTest::newRow("section, with a trailing button") << "EPSSectionPage" << QVariantMap{{u"email"_s, u"a@b.c"_s}}
                                                      << "pageTitle" << "EPS TOPIK NEW UBT SESSION";
    QTest::newRow("quiz loading") << "UserQuizLoadPage" << quizSet << "title" << "Workplace Safety";
    QTest::newRow("file access") << "GrantAccessFilesPage" << learner << "" << "";
}

void TestTitleBar::backLeavesThePage()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, title);
    QFETCH(QString, text);

    AppWindow app;
    QVERIFY(app.isReady());
    QTRY_VERIFY_WITH_TIMEOUT(app.currentPageName() == u"HomePage"_s && app.isSettled(), 5000);
    const int depth = app.stack->property("depth").toInt();
    QVERIFY(app.pushScreen(screen, properties));
    // Kept from before the click, as the current page is a different one afterwards.
    QQuickItem *page = app.currentPage();
    if (!title.isEmpty())
        QCOMPARE(app.find(title)->property("text").toString(), text);

    QQuickItem *back = app.find(u"backButton"_s);
    QVERIFY(back);
    // find() falls back to the whole window, so this makes sure the button belongs to the opened
    // page.
    QVERIFY(page->isAncestorOf(back));
    // click() works out the centre once, so a button still sliding in could be missed.
    QVERIFY(AppWindow::waitUntilAtRest(back));
    app.click(back);
    QTRY_COMPARE(app.currentPageName(), u"HomePage"_s);
    // The name alone would also match a second home page pushed on top: from depth 1 that would
    // give 3, not 1.
    QCOMPARE(app.stack->property("depth").toInt(), depth);
}

OVIK_TEST_MAIN(TestTitleBar)
#include "tst_title_bar.moc"
