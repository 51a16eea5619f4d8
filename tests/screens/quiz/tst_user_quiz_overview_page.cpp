/*
 * Loads a three-question quiz from a local server, shows the overview page in a real window and
 * follows it from unvisited tiles to a started attempt. The session is filled before the page is
 * created, then handed over as a page property, and later changes to its view model must show up
 * in the tile colours. Destroying the page at the end must destroy the session as well.
 */
#include "quiz_load_status_printer.h"
#include "quiz_page_fixture.h"
#include "screens/quiz/quiz_session.h"
#include "test_main.h"
#include "test_support.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

// The overview as QML shows it: its sections, the tile colours and the start.
class TestUserQuizOverviewPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void gridShowsSectionsAndTileColours();

private:
    std::unique_ptr<QuizPageFixture> m_fixture;
};

void TestUserQuizOverviewPage::initTestCase()
{
    // The window has to be shown before pages are created, since the test checks visibility and
    // may grab the picture.
    m_fixture = std::make_unique<QuizPageFixture>();
    QVERIFY(m_fixture->isReady());
    QVERIFY(m_fixture->showWindow(QSize(1000, 600)));
}

void TestUserQuizOverviewPage::cleanupTestCase()
{
    m_fixture.reset();
}

void TestUserQuizOverviewPage::gridShowsSectionsAndTileColours()
{
    LoopbackServer &server = m_fixture->server();
    // Questions 1 and 3 carry no type and land in the reading section, which is numbered first; so
    // the Listening one, second in the list, becomes tile 3.
    server.answerJson("GET", "/api/quiz-sets/6/questions", 200, R"({"success": true, "data": {"questions": [
        {"id": 1}, {"id": 2, "question_type": "Listening"}, {"id": 3}], "total": 3}})");
    server.answerJson("POST", "/api/quiz-sets/6/start", 201, R"({"success": true, "data": {"attempt": {"id": 2}}})");
    // Created without a parent and not deleted here: the page takes it over, as the last check
    // shows.
    auto *quizSession = new QuizSession;
    UserQuizViewModel *session = quizSession->viewModel();
    // Blocks until the coroutine is done, so the page starts with a ready session.
    QCoro::waitFor(session->loadQuizSet(6));
    QCOMPARE(session->status(), QuizLoadStatus::ready);

    const QVariantMap values{{u"quizSetId"_s, 6},          {u"quizSetName"_s, u"Mock 2"_s},
                             {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                             {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                             {u"fullName"_s, u"Guest"_s},  {u"session"_s, QVariant::fromValue(quizSession)}};
    std::unique_ptr<QQuickItem> page = m_fixture->createPage(u"screens/quiz/UserQuizOverviewPage.qml"_s, values);
    QVERIFY2(page, qPrintable(m_fixture->errorString()));
    const auto find = [&page](const QString &name) { return QuizPageFixture::find(page.get(), name); };
    // Becomes null when the view model is destroyed, which a plain pointer could not tell.
    QPointer<UserQuizViewModel> watched(session);
    // Expected colours come from the theme itself, so a changed palette does not break the test.
    const auto tileColour = [this](const char *name) {
        return themeValue(*m_fixture->engine(), u"QuizTheme"_s, name).value<QColor>();
    };
    const auto colourOf = [](QQuickItem *tile) {
        return AppWindow::findVisual(tile, u"tileFace"_s)->property("color").value<QColor>();
    };

    QCOMPARE(find(u"timeText"_s)->property("text").toString(), u"Time: 50:00"_s);
    QVERIFY(find(u"readingSection"_s)->isVisible());
    QVERIFY(find(u"listeningSection"_s)->isVisible());
    QQuickItem *tile1 = nullptr;
    QQuickItem *tile2 = nullptr;
    QQuickItem *tile3 = nullptr;
    // Tiles may appear after the page does. Each retry looks them up again, and the chain passes
    // once the three pointers are set.
    QTRY_VERIFY((tile1 = find(u"tile1"_s)) && (tile2 = find(u"tile2"_s)) && (tile3 = find(u"tile3"_s)));
    QCOMPARE(colourOf(tile1), tileColour("tileNotVisited"));

    // Display 3 is the Listening question (index 1); display 2 the second reading one.
    session->selectAnswer(1, u"B"_s);
    session->markAttended(2);
    QCOMPARE(colourOf(tile3), tileColour("tileAnswered"));
    QCOMPARE(colourOf(tile2), tileColour("tileAttended"));
    QCOMPARE(colourOf(tile1), tileColour("tileNotVisited"));
    // An optional picture for looking at by eye; it has no say in the result.
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        m_fixture->window()->grabWindow().save(u"/tmp/quiz-overview.png"_s);

    QQuickItem *submit = find(u"submitButton"_s);
    QVERIFY(!submit->isEnabled());
    // Emits the button's signal directly, without a mouse event. Submitting opens up once the
    // start request has been answered.
    QMetaObject::invokeMethod(find(u"startButton"_s), "clicked");
    QTRY_VERIFY(submit->isEnabled());
    QVERIFY(!find(u"startButton"_s)->isEnabled());

    // The page keeps the session alive and takes it along when it goes.
    page.reset();
    QVERIFY(!watched);
}

OVIK_TEST_MAIN(TestUserQuizOverviewPage)
#include "tst_user_quiz_overview_page.moc"
