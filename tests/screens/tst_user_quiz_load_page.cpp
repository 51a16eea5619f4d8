/*
 * Loads the real QML loading page in a window and drives it through a refused request and a
 * successful retry. A loopback server plays the backend, and the application's base address points
 * to it. The server, stores, engine and window are built once, in an order where the later ones
 * rely on the earlier, and are taken down in reverse. The test finds items by object name and
 * waits for changes that arrive with the network replies.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "my_app.h"
#include "screens/play_quiz/user_quiz_load_page_state.h"
#include "test_support.h"
#include "view_model/folders/quiz_media_cache.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML module is not found at run time unless its plugin class is imported into
// the executable.
Q_IMPORT_QML_PLUGIN(OvikPlugin)

using namespace Qt::StringLiterals;

// The loading screen as QML shows it, against the loopback backend.
class TestUserQuizLoadPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void failureShowsTheErrorAndRetryLoads();

private:
    QQuickItem *item(const char *name) const;

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<SandboxedStores> m_stores;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_page;
};

// The server comes first because its origin is the new base address, which must be set before the
// page sends a request. Old cached media are removed so that no earlier run affects this one.
void TestUserQuizLoadPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    m_server = std::make_unique<LoopbackServer>();
    m_stores = std::make_unique<SandboxedStores>();
    QVERIFY(AppUrl::setBaseForTesting(m_server->origin()));
    MyApp::configure();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    MyApp::configureEngine(*m_engine);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(900, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Page, window and engine go before the address is restored and the server stops, so no QML object
// outlives what it runs on.
void TestUserQuizLoadPage::cleanupTestCase()
{
    m_page.reset();
    m_window.reset();
    m_engine.reset();
    AppUrl::setBaseForTesting(QString());
    m_stores.reset();
    m_server.reset();
}

QQuickItem *TestUserQuizLoadPage::item(const char *name) const
{
    return m_page->findChild<QQuickItem *>(QString::fromLatin1(name));
}

void TestUserQuizLoadPage::failureShowsTheErrorAndRetryLoads()
{
    m_server->answerJson("GET", "/api/quiz-sets/8/questions", 403, R"({"message": "Log in <b>first</b>"})");
    QQmlComponent component(m_engine.get(), QUrl(u"qrc:/qt/qml/Ovik/screens/play_quiz/UserQuizLoadPage.qml"_s));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    const QVariantMap values{{u"quizSetId"_s, 8},          {u"quizSetName"_s, u"Mock 1"_s},
                             {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                             {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                             {u"fullName"_s, u"Guest"_s},  {u"sessionEmail"_s, QString()}};
    // The caller owns the created object, and m_page takes it. The setParentItem() call below sets
    // just the visual parent.
    m_page.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(values)));
    QVERIFY2(m_page, qPrintable(component.errorString()));
    m_page->setParentItem(m_window->contentItem());
    m_page->setSize(m_window->size());

    // The first frame, before the load: the quiz badge and no error.
    QCOMPARE(item("heading")->property("text").toString(), u"Downloading Media"_s);
    QVERIFY(item("quizIcon")->isVisible());
    QTRY_VERIFY(item("retryButton")->isVisible());
    QCOMPARE(item("errorMessage")->property("text").toString(), u"Exception: Log in <b>first</b>"_s);
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        m_window->grabWindow().save(u"/tmp/quiz-load-error.png"_s);
    QVERIFY(!item("progressBar")->isVisible());

    // The same route now succeeds, so the retry takes a different course from the first load
    // without a change to the page.
    m_server->answerJson("GET", "/api/quiz-sets/8/questions", 200,
                         R"({"success": true, "data": {"questions": [{"id": 1}, {"id": 2}]}})");
    auto *state = m_page->findChild<UserQuizLoadPageState *>();
    QVERIFY(state);
    QMetaObject::invokeMethod(item("retryButton"), "clicked");
    // Checked without waiting: the click itself has to bring the progress bar back, before the
    // reply can arrive.
    QVERIFY(item("progressBar")->isVisible());
    QTRY_VERIFY(state->navigated());
    QCOMPARE(item("percent")->property("text").toString(), u"100%"_s);
    QCOMPARE(item("questionsFetched")->property("text").toString(), u"2 questions fetched"_s);
    // One request for the refused load and one for the retry; a page that loaded twice or retried
    // by itself would raise the count.
    QCOMPARE(int(m_server->requestCount()), 2);
}

QTEST_MAIN(TestUserQuizLoadPage)
#include "tst_user_quiz_load_page.moc"
