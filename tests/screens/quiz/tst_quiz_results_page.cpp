/*
 * Runs quizzes against a loopback server with canned JSON answers and checks what the real
 * application window then shows. Two tests answer and submit a quiz straight through its view
 * model, then push the results page with the session and the submit result as properties; another
 * goes from the loading screen to the results by clicks alone. One fixture with its server is
 * shared by the tests, while each window test builds its own window. A canned answer has to be
 * registered before the step that requests it and replaced before a retry. Page changes are
 * asynchronous, so each is waited for until the window reports itself settled.
 */
#include "app_window.h"
#include "quiet_wait.h"
#include "quiz_page_fixture.h"
#include "scoped_timings.h"
#include "screens/quiz/quiz_session.h"
#include "screens/screen_routes.h"
#include "test_main.h"
#include "utils/app_navigator.h"
#include "utils/display_text.h"
#include "view_model/quiz/user_quiz_view_model.h"

#include <QFile>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The results page in the real window: what it shows of a submitted quiz, the send-again
// of answers that did not reach the backend, and "Back to Home" over a stack of pages.
class TestQuizResultsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void quizScreensHaveTheirFiles_data();
    void quizScreensHaveTheirFiles();
    void showsTheResultAndSendsAgainThenGoesHome();
    void backendTextIsShownAsPlainText();
    void longQuizSetNameIsClippedOnEveryPage();

private:
    [[nodiscard]] QString text(const QString &name) const;

    // Created once for the whole run; the window below is torn down before it, both in
    // cleanupTestCase() and by reverse member order.
    std::unique_ptr<QuizPageFixture> m_fixture;
    std::unique_ptr<AppWindow> m_app;
};

void TestQuizResultsPage::initTestCase()
{
    m_fixture = std::make_unique<QuizPageFixture>();
    QVERIFY(m_fixture->isReady());
    // Zero delays keep the window tests from waiting at startup. The values are set through a
    // static call and outlast this object, so cleanupTestCase() puts the defaults back.
    Timings::setForTesting(Timings{.splash = 0ms, .afterRegistration = 0ms});
}

void TestQuizResultsPage::cleanupTestCase()
{
    // The window goes first, while the fixture's server that its pages talk to still exists.
    m_app.reset();
    Timings::setForTesting(Timings{});
    m_fixture.reset();
}

QString TestQuizResultsPage::text(const QString &name) const
{
    QQuickItem *item = m_app->find(name);
    return item ? item->property("text").toString() : u"<no %1>"_s.arg(name);
}

void TestQuizResultsPage::quizScreensHaveTheirFiles_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("file");
    QTest::newRow("loading") << "UserQuizLoadPage" << "UserQuizLoadPage.qml";
    QTest::newRow("overview") << "UserQuizOverviewPage" << "UserQuizOverviewPage.qml";
    QTest::newRow("question") << "QuizQuestionPage" << "QuizQuestionPage.qml";
    QTest::newRow("results") << "QuizResultsPage" << "QuizResultsPage.qml";
}

void TestQuizResultsPage::quizScreensHaveTheirFiles()
{
    QFETCH(QString, screen);
    QFETCH(QString, file);
    // The route leads to the screen's own file, and the application ships it.
    const QString url = ScreenRoutes::urlFor(screen);
    // The slash makes the whole file name count: a path ending in "/OtherQuizResultsPage.qml"
    // would not pass for "QuizResultsPage.qml".
    QVERIFY2(url.endsWith(u"/"_s + file), qPrintable(url));
    // QFile reads embedded resources under a ":" prefix, not under a qrc URL, so "qrc:/a/Page.qml"
    // is looked up as ":/a/Page.qml".
    QVERIFY2(QFile::exists(QUrl(url).path().prepend(u':')), qPrintable(url));
}

void TestQuizResultsPage::showsTheResultAndSendsAgainThenGoesHome()
{
    LoopbackServer &server = m_fixture->server();
    // Three numbered questions; the first answered right, the second wrong.
    server.answerJson("GET", "/api/quiz-sets/2/questions", 200, R"({"success": true, "data": {"questions": [
        {"id": 1, "question": "First <b>", "correct_answer": "B"},
        {"id": 2, "question": "Second", "correct_answer": "C"},
        {"id": 3, "question": "Third", "correct_answer": "A"}], "total": 3}})");
    server.answerJson("POST", "/api/quiz-sets/2/start", 201, R"({"success": true, "data": {"attempt": {"id": 3}}})");
    // The submission is refused on purpose. submitQuiz() still has to return a result, which is
    // what the page shows together with its notice.
    server.answerJson("POST", "/api/quiz-sets/2/submit", 503, R"({"message": "Maintenance"})");
    // Created without a parent: the results page receives it below and takes it along when it is
    // destroyed.
    auto *quizSession = new QuizSession;
    UserQuizViewModel *session = quizSession->viewModel();
    // Becomes null by itself once the view model is deleted, which is how the end of the test sees
    // that the session is gone.
    QPointer<UserQuizViewModel> watched = session;
    QCoro::waitFor(session->loadQuizSet(2));
    QVERIFY(QCoro::waitFor(session->startQuizAttempt(2)));
    // Indexes count from 0 in the loaded list. The third question is left out so that right, wrong
    // and unanswered cards all occur.
    session->selectAnswer(0, u"B"_s);
    session->selectAnswer(1, u"D"_s);
    const std::optional<Json> result = QCoro::waitFor(session->submitQuiz(2));
    QVERIFY(result.has_value());

    m_app = std::make_unique<AppWindow>();
    QVERIFY(m_app->isReady());
    // The home page has to be settled before its navigator is looked up, since the navigator is
    // found through the current page.
    QTRY_VERIFY_WITH_TIMEOUT(m_app->currentPageName() == u"HomePage"_s && m_app->isSettled(), 5000);
    AppNavigator *navigator = AppNavigator::forContext(m_app->currentPage());
    // An extra page under the results makes the stack three deep, so going home must remove more
    // than the top page.
    QVERIFY(navigator);
    // The pages a quiz leaves below its results.
    navigator->push(u"ContactUsPage"_s);
    QTRY_VERIFY(m_app->depth() == 2 && m_app->isSettled());
    // The page takes its inputs as QML property values, hence the conversion of the JSON result to
    // a variant and the session pointer wrapped in one.
    navigator->push(u"QuizResultsPage"_s, {{u"quizSetId"_s, 2},
                                           {u"quizSetName"_s, u"Mock 2"_s},
                                           {u"elapsedSeconds"_s, 605},
                                           {u"result"_s, JsonText::toVariant(*result)},
                                           {u"session"_s, QVariant::fromValue(quizSession)}});
    QTRY_VERIFY(m_app->currentPageName() == u"QuizResultsPage"_s && m_app->isSettled());
    QCOMPARE(m_app->depth(), 3);

    QCOMPARE(text(u"title"_s), u"Mock 2"_s);
    // One right answer of three is 33.3 percent, shown as a whole number; 605 seconds are 10 * 60
    // + 5, so the time chip below reads 10:05.
    QCOMPARE(text(u"percentage"_s), u"33%"_s);
    QCOMPARE(text(u"correctChipValue"_s), u"1/3"_s);
    QCOMPARE(text(u"timeChipValue"_s), u"10:05"_s);
    QCOMPARE(text(u"scoreChipValue"_s), u"1"_s);
    QVERIFY(m_app->find(u"detailsHeading"_s)->isVisible());

    // The correct answer is expected only on a card that was answered wrongly, not on a right or
    // an unanswered one.
    struct Card { const char *question; const char *answer; bool correctShown; };
    const Card cards[] = {{"Q1: First <b>", "Your answer: B", false},
                          {"Q2: Second", "Your answer: D", true},
                          {"Q3: Third", "Your answer: Not answered", false}};
    // Cards are named from 1 while the array counts from 0, hence the n - 1 below.
    for (int n = 1; n <= 3; ++n) {
        QQuickItem *card = m_app->find(u"answerCard%1"_s.arg(n));
        QVERIFY2(card, qPrintable(QString::number(n)));
        // The same item names recur in each card, so the search starts at the card and not at the
        // window.
        QQuickItem *answer = AppWindow::findVisual(card, u"yourAnswer"_s);
        QQuickItem *correct = AppWindow::findVisual(card, u"correctAnswer"_s);
        QCOMPARE(answer->property("text").toString(), QString::fromUtf8(cards[n - 1].answer));
        QCOMPARE(correct->isVisible(), cards[n - 1].correctShown);
        if (cards[n - 1].correctShown)
            QCOMPARE(correct->property("text").toString(), u"Correct: C"_s);
        // The question label is found by its exact text among all descendants of the card. Items
        // without a text property yield an empty string and do not match. The "<b>" of the first
        // question must come through as typed.
        bool questionShown = false;
        for (QQuickItem *label : card->findChildren<QQuickItem *>())
            questionShown |= label->property("text").toString() == QString::fromUtf8(cards[n - 1].question);
        QVERIFY2(questionShown, cards[n - 1].question);
    }

    // The backend refused the answers: the notice says so, and sending again clears it.
    QQuickItem *notice = m_app->find(u"notRecordedNotice"_s);
    QVERIFY(notice->isVisible());
    QCOMPARE(text(u"notRecordedText"_s),
             u"Your answers were not recorded: Maintenance. Your result above is counted on this device only."_s);
    // The new answer must be in place before the click, otherwise the second attempt would meet
    // the 503 again.
    server.answerJson("POST", "/api/quiz-sets/2/submit", 200, R"({"success": true})");
    // Counted just before the click, so that sending again is shown to cost exactly one request,
    // without loading or starting the quiz anew.
    const int before = int(server.requestCount());
    m_app->click(m_app->find(u"sendAgainButton"_s));
    QTRY_VERIFY(!notice->isVisible());
    QCOMPARE(int(server.requestCount()), before + 1);
    // Screenshots are saved only when this environment variable is set; they play no part in the
    // checks.
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        m_app->window->grabWindow().save(u"/tmp/quiz-results.png"_s);

    // Every page above the first goes, and the session with the page that held it.
    m_app->click(m_app->find(u"backHomeButton"_s));
    QTRY_VERIFY(m_app->depth() == 1 && m_app->isSettled());
    QCOMPARE(m_app->currentPageName(), u"HomePage"_s);
    // Polled instead of checked once, because the page may be destroyed a little after the stack
    // already reports a depth of 1.
    QTRY_VERIFY(!watched);
}

void TestQuizResultsPage::backendTextIsShownAsPlainText()
{
    LoopbackServer &server = m_fixture->server();
    // The picture's address points at the loopback server, so a fetch would turn up in its list of
    // requests.
    const QString tracker = server.url("/tracker.png");
    const QString markup = u"<b>Bold</b><img src=\"%1\">"_s.arg(tracker);
    // Built as a JSON value and dumped, so the quotes inside the markup are escaped; pasted into a
    // raw string they would break the document.
    const Json questions = Json{{"success", true},
                                {"data", {{"questions", Json::array({{{"id", 1}, {"question", "One"},
                                                                      {"correct_answer", markup.toStdString()}}})},
                                          {"total", 1}}}};
    server.answerJson("GET", "/api/quiz-sets/6/questions", 200, questions.dump());
    server.answerJson("POST", "/api/quiz-sets/6/start", 201, R"({"success": true, "data": {"attempt": {"id": 4}}})");
    server.answerJson("POST", "/api/quiz-sets/6/submit", 200, R"({"success": true})");
    auto *quizSession = new QuizSession;
    UserQuizViewModel *session = quizSession->viewModel();
    QPointer<UserQuizViewModel> watched = session;
    QCoro::waitFor(session->loadQuizSet(6));
    QVERIFY(QCoro::waitFor(session->startQuizAttempt(6)));
    // Deliberately wrong: the card shows the correct answer, which carries the markup here, only
    // for a wrong choice.
    session->selectAnswer(0, u"A"_s);
    const std::optional<Json> result = QCoro::waitFor(session->submitQuiz(6));
    QVERIFY(result.has_value());

    m_app = std::make_unique<AppWindow>();
    QVERIFY(m_app->isReady());
    QTRY_VERIFY_WITH_TIMEOUT(m_app->currentPageName() == u"HomePage"_s && m_app->isSettled(), 5000);
    AppNavigator::forContext(m_app->currentPage())
        ->push(u"QuizResultsPage"_s, {{u"quizSetId"_s, 6},
                                      {u"quizSetName"_s, markup},
                                      {u"elapsedSeconds"_s, 5},
                                      {u"result"_s, JsonText::toVariant(*result)},
                                      {u"session"_s, QVariant::fromValue(quizSession)}});
    QTRY_VERIFY(m_app->currentPageName() == u"QuizResultsPage"_s && m_app->isSettled());

    QQuickItem *title = m_app->find(u"title"_s);
    QQuickItem *correct = AppWindow::findVisual(m_app->find(u"answerCard1"_s), u"correctAnswer"_s);
    QVERIFY(title && correct && correct->isVisible());
    for (QQuickItem *label : {title, correct}) {
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        // One line, elided where it does not fit, never laid out as markup.
        QCOMPARE(label->property("lineCount").toInt(), 1);
    }
    // Eliding changes only what is drawn; the property still holds the complete markup.
    QCOMPARE(title->property("text").toString(), markup);
    QCOMPARE(correct->property("text").toString(), u"Correct: "_s + markup);
    // Nothing was fetched for the <img> of either text (the wait gives it time to be asked).
    waitRoundTrips(1);
    for (const LoopbackServer::Request &request : server.requests())
        QVERIFY2(request.path != "/tracker.png", "the markup's picture was requested");
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        m_app->window->grabWindow().save(u"/tmp/quiz-results-markup.png"_s);
    // The window closes on the results: the session goes with the page that held it.
    m_app.reset();
    // Checked at once, without polling: destroying the window has to destroy the page and its
    // session before reset() returns.
    QVERIFY(!watched);
}

// A name of half a megabyte, as a hostile backend may send, goes from the loading screen
// through the overview and a question to the results; each title bar holds only its start.
void TestQuizResultsPage::longQuizSetNameIsClippedOnEveryPage()
{
    LoopbackServer &server = m_fixture->server();
    // Twelve characters of markup and name plus 512 * 1024 = 524288 letters, 524300 characters in
    // all.
    const QString name = u"<b>Mock</b> "_s + QString(512 * 1024, u'x');
    // The pages are compared with the output of this function, so the next check pins that output
    // itself: it keeps the start of the name and stays under 300 characters.
    const QString shown = DisplayText::clipped(name);
    QVERIFY(shown.startsWith(u"<b>Mock</b> x"_s) && shown.size() < 300);
    // A refused load holds the loading screen in place long enough to read its title; a successful
    // one would move on to the overview.
    server.answerJson("GET", "/api/quiz-sets/9/questions", 403, R"({"message": "Log in first"})");

    m_app = std::make_unique<AppWindow>();
    QVERIFY(m_app->isReady());
    QTRY_VERIFY_WITH_TIMEOUT(m_app->currentPageName() == u"HomePage"_s && m_app->isSettled(), 5000);
    AppNavigator::forContext(m_app->currentPage())
        ->push(u"UserQuizLoadPage"_s, {{u"quizSetId"_s, 9},          {u"quizSetName"_s, name},
                                       {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                                       {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                                       {u"fullName"_s, u"Guest"_s},  {u"sessionEmail"_s, QString()}});
    // The failed load keeps the loading screen up.
    QTRY_VERIFY(m_app->currentPageName() == u"UserQuizLoadPage"_s && m_app->isSettled());
    QTRY_VERIFY(m_app->find(u"retryButton"_s)->isVisible());
    QCOMPARE(text(u"title"_s), shown);

    // Success answers for the remaining steps are registered before the retry, which leads on to
    // the overview by itself.
    server.answerJson("GET", "/api/quiz-sets/9/questions", 200,
                      R"({"success": true, "data": {"questions": [{"id": 1, "question": "One"}], "total": 1}})");
    server.answerJson("POST", "/api/quiz-sets/9/start", 201, R"({"success": true, "data": {"attempt": {"id": 5}}})");
    server.answerJson("POST", "/api/quiz-sets/9/submit", 200, R"({"success": true})");
    m_app->click(m_app->find(u"retryButton"_s));
    QTRY_VERIFY(m_app->currentPageName() == u"UserQuizOverviewPage"_s && m_app->isSettled());
    QCOMPARE(text(u"title"_s), shown);

    m_app->click(m_app->find(u"startButton"_s));
    QTRY_VERIFY(m_app->currentPageName() == u"QuizQuestionPage"_s && m_app->isSettled());
    // The question page puts its number in front, and the clipped name follows unchanged.
    QCOMPARE(text(u"title"_s), u"Q1 - "_s + shown);
    // Submitting is done from the overview, so the test goes back there first.
    m_app->click(m_app->find(u"goToQuestionsButton"_s));
    QTRY_VERIFY(m_app->currentPageName() == u"UserQuizOverviewPage"_s && m_app->isSettled());

    m_app->click(m_app->find(u"submitButton"_s));
    QQuickItem *confirm = nullptr;
    // The button is looked up anew on each poll, as it may not exist until the click has taken
    // effect; the null test guards the visibility call.
    QTRY_VERIFY((confirm = m_app->find(u"confirmSubmitButton"_s)) && confirm->isVisible());
    m_app->click(confirm);
    QTRY_VERIFY(m_app->currentPageName() == u"QuizResultsPage"_s && m_app->isSettled());
    QCOMPARE(text(u"title"_s), shown);
    m_app.reset();
}

OVIK_TEST_MAIN(TestQuizResultsPage)
#include "tst_quiz_results_page.moc"
