/*
 * Loads the quiz loading page on its own in the fixture's window and takes it through a refused
 * load and a successful retry. The loopback server supplies both answers, and the test reads the
 * page's items by name along with the state object inside it. The order matters: the refusal is
 * registered before the page is created, and the success before retry is triggered.
 */
#include "app_window.h"
#include "quiz_page_fixture.h"
#include "screens/quiz/user_quiz_load_page_state.h"
#include "test_main.h"

#include <QQuickItem>
#include <QTest>

#include <utility>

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

    std::unique_ptr<QuizPageFixture> m_fixture;
    // Owned by the test, not by the fixture, and declared after it so that the page is destroyed
    // before the window that shows it.
    std::unique_ptr<QQuickItem> m_page;
};

void TestUserQuizLoadPage::initTestCase()
{
    m_fixture = std::make_unique<QuizPageFixture>();
    QVERIFY(m_fixture->isReady());
    // The page needs a shown window, since the checks ask for visible items and laid-out widths.
    QVERIFY(m_fixture->showWindow(QSize(900, 600)));
}

void TestUserQuizLoadPage::cleanupTestCase()
{
    m_page.reset();
    m_fixture.reset();
}

QQuickItem *TestUserQuizLoadPage::item(const char *name) const
{
    return QuizPageFixture::find(m_page.get(), QString::fromLatin1(name));
}

void TestUserQuizLoadPage::failureShowsTheErrorAndRetryLoads()
{
    LoopbackServer &server = m_fixture->server();
    // The message contains markup on purpose; the page has to show the tags as typed, after its
    // "Exception: " prefix.
    server.answerJson("GET", "/api/quiz-sets/8/questions", 403, R"({"message": "Log in <b>first</b>"})");
    const QVariantMap values{{u"quizSetId"_s, 8},          {u"quizSetName"_s, u"Mock 1"_s},
                             {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                             {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                             {u"fullName"_s, u"Guest"_s},  {u"sessionEmail"_s, QString()}};
    m_page = m_fixture->createPage(u"screens/quiz/UserQuizLoadPage.qml"_s, values);
    QVERIFY2(m_page, qPrintable(m_fixture->errorString()));

    // The first frame, before the load: the quiz badge and no error.
    QCOMPARE(item("heading")->property("text").toString(), u"Downloading Media"_s);
    QVERIFY(item("quizIcon")->isVisible());
    QTRY_VERIFY(item("retryButton")->isVisible());
    QCOMPARE(item("errorMessage")->property("text").toString(), u"Exception: Log in <b>first</b>"_s);
    // Retry with a refresh icon, Cancel with a close icon.
    for (const auto &[button, icon] : {std::pair{"retryButton", u"refresh"_s}, std::pair{"cancelButton", u"close"_s}}) {
        // A visible icon without a width would draw nothing, so the width is checked as well.
        QQuickItem *shown = AppWindow::findVisual(item(button), u"buttonIcon"_s);
        QVERIFY2(shown && shown->isVisible() && shown->width() > 0, button);
        QCOMPARE(shown->property("name").toString(), icon);
    }
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        m_fixture->window()->grabWindow().save(u"/tmp/quiz-load-error.png"_s);
    QVERIFY(!item("progressBar")->isVisible());

    // Replaced while the page rests in its error state; the retry below then gets two questions
    // that carry only ids.
    server.answerJson("GET", "/api/quiz-sets/8/questions", 200,
                      R"({"success": true, "data": {"questions": [{"id": 1}, {"id": 2}]}})");
    auto *state = m_page->findChild<UserQuizLoadPageState *>();
    QVERIFY(state);
    // Emits the button's signal directly, so neither a mouse event nor the button's position
    // matters.
    QMetaObject::invokeMethod(item("retryButton"), "clicked");
    // No event loop has run since the signal, so the page must switch back to its progress view at
    // once and not when the reply arrives.
    QVERIFY(item("progressBar")->isVisible());
    // Set once loading is finished and the page has moved on, so the final figures below can be
    // read without further polling.
    QTRY_VERIFY(state->navigated());
    QCOMPARE(item("percent")->property("text").toString(), u"100%"_s);
    QCOMPARE(item("questionsFetched")->property("text").toString(), u"2 questions fetched"_s);
    // One refused request and one retry; two questions without media cause no others.
    QCOMPARE(int(server.requestCount()), 2);
}

OVIK_TEST_MAIN(TestUserQuizLoadPage)
#include "tst_user_quiz_load_page.moc"
