/*
 * Shows the real QML overview page for a quiz of three questions and checks its sections, tile
 * colours and start button. The session is loaded from a loopback server before the page exists
 * and is then passed in as its view model. Changes made directly on the session must show up in
 * the tiles, and a click on the start button must reach the server and unlock submitting. At the
 * end the test drops the page and expects the session to go with it.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "my_app.h"
#include "screens/play_quiz/quiz_theme.h"
#include "test_support.h"
#include "view_model/folders/quiz_media_cache.h"
#include "view_model/folders/user_quiz_view_model.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <QCoro/QCoroTask>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

using namespace Qt::StringLiterals;

namespace {
// Searches depth first through childItems(), the visual tree. findChild() follows QObject
// ownership instead, which can miss items that a Repeater creates. Returns the first match, the
// root included, or null.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}
} // namespace

// The overview as QML shows it: its sections, the tile colours and the start.
class TestUserQuizOverviewPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void gridShowsSectionsAndTileColours();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<SandboxedStores> m_stores;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

// The base address must point to the server before the session loads its questions, and the window
// must be exposed before the page is placed in it.
void TestUserQuizOverviewPage::initTestCase()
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
    m_window->resize(1000, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Takes things down in reverse order of their creation: the window and engine first, the server
// last.
void TestUserQuizOverviewPage::cleanupTestCase()
{
    m_window.reset();
    m_engine.reset();
    AppUrl::setBaseForTesting(QString());
    m_stores.reset();
    m_server.reset();
}

void TestUserQuizOverviewPage::gridShowsSectionsAndTileColours()
{
    // The second question alone is marked Listening; the other two carry no type and count as
    // reading. That puts both sections on the page.
    m_server->answerJson("GET", "/api/quiz-sets/6/questions", 200, R"({"success": true, "data": {"questions": [
        {"id": 1}, {"id": 2, "question_type": "Listening"}, {"id": 3}], "total": 3}})");
    m_server->answerJson("POST", "/api/quiz-sets/6/start", 201, R"({"success": true, "data": {"attempt": {"id": 2}}})");
    // Held by a plain pointer because the page takes over its lifetime, as the end of the test
    // checks.
    auto *session = new UserQuizViewModel;
    // Runs the event loop until the load has finished, so the page starts with a session that is
    // ready.
    QCoro::waitFor(session->loadQuizSet(6));
    QCOMPARE(session->status(), QuizLoadStatus::ready);

    QQmlComponent component(m_engine.get(), QUrl(u"qrc:/qt/qml/Ovik/screens/play_quiz/UserQuizOverviewPage.qml"_s));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    const QVariantMap values{{u"quizSetId"_s, 6},          {u"quizSetName"_s, u"Mock 2"_s},
                             {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                             {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                             {u"fullName"_s, u"Guest"_s},  {u"viewModel"_s, QVariant::fromValue(session)}};
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.createWithInitialProperties(values)));
    QVERIFY2(page, qPrintable(component.errorString()));
    page->setParentItem(m_window->contentItem());
    page->setSize(m_window->size());
    // A QPointer becomes null when its object is deleted, so it can be tested safely after the
    // page has gone.
    QPointer<UserQuizViewModel> watched(session);

    QCOMPARE(findItem(page.get(), u"timeText"_s)->property("text").toString(), u"Time: 50:00"_s);
    QVERIFY(findItem(page.get(), u"readingSection"_s)->isVisible());
    QVERIFY(findItem(page.get(), u"listeningSection"_s)->isVisible());
    QQuickItem *tile1 = nullptr;
    QQuickItem *tile2 = nullptr;
    QQuickItem *tile3 = nullptr;
    // The tiles may appear later than the page, so the lookups are repeated on each attempt. The
    // assignments inside the condition keep the pointers for the checks below.
    QTRY_VERIFY((tile1 = findItem(page.get(), u"tile1"_s)) && (tile2 = findItem(page.get(), u"tile2"_s))
                && (tile3 = findItem(page.get(), u"tile3"_s)));
    QCOMPARE(tile1->property("color").value<QColor>(), QuizTheme::tileNotVisited());

    // Display 3 is the Listening question (index 1); display 2 the second reading one.
    session->selectAnswer(1, u"B"_s);
    // The argument is the index in the loaded list, not the number on the tile. Reading questions
    // are numbered first: indexes 0 and 2 become tiles 1 and 2, and index 1 becomes tile 3.
    session->markAttended(2);
    QCOMPARE(tile3->property("color").value<QColor>(), QuizTheme::tileAnswered());
    QCOMPARE(tile2->property("color").value<QColor>(), QuizTheme::tileAttended());
    QCOMPARE(tile1->property("color").value<QColor>(), QuizTheme::tileNotVisited());
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        m_window->grabWindow().save(u"/tmp/quiz-overview.png"_s);

    QQuickItem *submit = findItem(page.get(), u"submitButton"_s);
    QVERIFY(!submit->isEnabled());
    QMetaObject::invokeMethod(findItem(page.get(), u"startButton"_s), "clicked");
    // Submitting opens up after the server's reply to the start request, hence the wait. The start
    // button must then be disabled, so that one attempt is not started twice.
    QTRY_VERIFY(submit->isEnabled());
    QVERIFY(!findItem(page.get(), u"startButton"_s)->isEnabled());

    // The page keeps the session alive and takes it along when it goes.
    page.reset();
    // Checked right after the reset, so the session has to be deleted together with the page and
    // not by a later event.
    QVERIFY(!watched);
}

QTEST_MAIN(TestUserQuizOverviewPage)
#include "tst_user_quiz_overview_page.moc"
