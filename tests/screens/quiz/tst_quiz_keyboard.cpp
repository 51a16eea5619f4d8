/*
 * Drives the application window with key and mouse events against a loopback server that holds one
 * quiz of three questions. Both tests go from the home page through the loading page to the
 * overview, start the quiz, come back and submit. They check the page's state object on the way
 * and the requests the server recorded at the end. The server and its record are shared by the two
 * tests, so the order of the tests matters to the counts.
 */
#include "app_window.h"
#include "keyboard_walk_quiz.h"
#include "quiz_page_fixture.h"
#include "scoped_timings.h"
#include "screens/quiz/quiz_question_page_state.h"
#include "test_support.h"
#include "test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr int kQuizSet = 7;

// Polls the page name and the settled flag together, so a page that is current but still moving
// does not count. Returns false when the time runs out.
bool settlesOn(const AppWindow &app, const QString &page, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&] { return app.currentPageName() == page && app.isSettled(); }, timeoutMs);
}

// Picks the submit calls for set 7 out of the server's whole record, in recorded order. The record
// is not cleared between tests, so calls made by an earlier test are included.
std::vector<LoopbackServer::Request> submissions(const LoopbackServer &server)
{
    std::vector<LoopbackServer::Request> found;
    for (const LoopbackServer::Request &request : server.requests()) {
        if (request.method == "POST" && request.path == "/api/quiz-sets/7/submit")
            found.push_back(request);
    }
    return found;
}

} // namespace

// A quiz played with the keyboard alone in the application window: the choice tiles, the
// picture viewer, the question grid and the submit confirmation; and a submission that a
// second press cannot send twice.
class TestQuizKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void keyboardOnlyQuizWalk();
    void doubleClickOnSubmitSendsOnce();

private:
    // Opens the quiz's overview from the loading screen, as a folder does.
    void openOverview(AppWindow &app);

    // Owns the server that m_server points into, so m_server is valid only while the fixture
    // lives.
    std::unique_ptr<QuizPageFixture> m_fixture;
    LoopbackServer *m_server = nullptr;
};

void TestQuizKeyboard::initTestCase()
{
    m_fixture = std::make_unique<QuizPageFixture>();
    QVERIFY(m_fixture->isReady());
    m_server = &m_fixture->server();
    // Zero durations keep the splash and registration pauses out of the waits below;
    // cleanupTestCase() puts a default Timings back.
    Timings::setForTesting(Timings{.splash = 0ms, .afterRegistration = 0ms});

    LoopbackServer::Answer pictureAnswer;
    pictureAnswer.body = pngBytes(120, 80, Qt::darkCyan).toStdString();
    pictureAnswer.contentType = "image/png";
    m_server->answer("GET", "/media/sign.png", pictureAnswer);
    // The raw string is cut in two to splice in the picture's address, which depends on where the
    // server listens. Only question 71 has a picture, so the viewer steps must run on the first
    // question.
    const std::string questions = R"({"success": true, "data": {"questions": [
        {"id": 71, "question": "Look", "question_file": ")" + m_server->url("/media/sign.png").toStdString()
                                  + R"(", "choice_A_text": "One", "choice_B_text": "Two", "choice_C_text": "Three", "choice_D_text": "Four"},
        {"id": 72, "question": "Read", "choice_A_text": "Yes", "choice_B_text": "No", "choice_C_text": "Maybe", "choice_D_text": "Never"},
        {"id": 73, "question": "Last", "choice_A_text": "Red", "choice_B_text": "Green", "choice_C_text": "Blue", "choice_D_text": "Grey"}],
        "total": 3}})";
    m_server->answerJson("GET", "/api/quiz-sets/7/questions", 200, questions);
    // The attempt id 12 has to come back as attempt_id in the submission, which the keyboard walk
    // checks.
    m_server->answerJson("POST", "/api/quiz-sets/7/start", 201, R"({"success": true, "data": {"attempt": {"id": 12}}})");
    m_server->answerJson("POST", "/api/quiz-sets/7/submit", 200, R"({"success": true})");
}

void TestQuizKeyboard::cleanupTestCase()
{
    Timings::setForTesting(Timings{});
    m_server = nullptr;
    m_fixture.reset();
}

// The checks in here return only from this function when they fail, so callers must test
// currentTestFailed() before they go on.
void TestQuizKeyboard::openOverview(AppWindow &app)
{
    QVERIFY(app.isReady());
    QVERIFY(settlesOn(app, u"HomePage"_s));
    // The loading page may already have given way to the overview when the push is judged, so
    // finding the overview current counts as success too.
    QVERIFY(app.pushScreen(u"UserQuizLoadPage"_s,
                           {{u"quizSetId"_s, kQuizSet},   {u"quizSetName"_s, u"Mock 7"_s},
                            {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                            {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                            {u"fullName"_s, u"Guest"_s},  {u"sessionEmail"_s, QString()}})
            || app.currentPageName() == u"UserQuizOverviewPage"_s);
    QVERIFY(settlesOn(app, u"UserQuizOverviewPage"_s, 10000));
}

void TestQuizKeyboard::keyboardOnlyQuizWalk()
{
    AppWindow app;
    openOverview(app);
    if (QTest::currentTestFailed())
        return;
    // Keys go to the window, not to an item, so the focus decides who receives them, as with a
    // real keyboard.
    const auto press = [&](Qt::Key key) { QTest::keyClick(app.window, key); };

    QVERIFY(tabTo(app, app.waitForShown(u"startButton"_s)));
    press(Qt::Key_Return);
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    // This state belongs to the page now shown. It has to be looked up again once a new question
    // page opens, as happens after the grid below.
    auto *state = app.currentPage()->findChild<QuizQuestionPageState *>();
    QVERIFY(state);
    QCOMPARE(state->currentDisplay(), 1);

    // The choices: Tab reaches them, Down and Up move among them, Space and Return answer.
    QQuickItem *choiceA = app.find(u"choiceA"_s);
    QVERIFY(tabTo(app, choiceA));
    press(Qt::Key_Down);
    QCOMPARE(app.window->activeFocusItem(), app.find(u"choiceB"_s));
    press(Qt::Key_Down);
    QCOMPARE(app.window->activeFocusItem(), app.find(u"choiceC"_s));
    // The focus has moved from A to C by now, and Space answers with the focused tile. Return is
    // tried on B afterwards, which also shows that a later answer replaces an earlier one.
    press(Qt::Key_Space);
    QCOMPARE(state->selectedLetter(), u"C"_s);
    press(Qt::Key_Up);
    QCOMPARE(app.window->activeFocusItem(), app.find(u"choiceB"_s));
    press(Qt::Key_Return);
    QCOMPARE(state->selectedLetter(), u"B"_s);
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        app.window->grabWindow().save(u"/tmp/quiz-keys-choice.png"_s);

    // The picture opens by Return; while it shows, keys and taps reach nothing beneath, and
    // Escape closes it, giving the focus back to the picture.
    QQuickItem *picture = app.find(u"pictureButton"_s);
    QVERIFY(picture);
    // The picture loads asynchronously, so its status is polled before the walk relies on it.
    QTRY_COMPARE(AppWindow::findVisual(picture, u"pictureImage"_s)->property("status").toInt(), 1); // Image.Ready
    QVERIFY(tabTo(app, picture));
    press(Qt::Key_Return);
    QObject *zoom = app.findObject(u"pictureZoom"_s);
    QVERIFY(zoom);
    QTRY_VERIFY(zoom->property("opened").toBool());
    QQuickItem *next = app.find(u"nextButton"_s);
    // The close button's parent stands for the viewer as a whole: focus anywhere below it counts
    // as inside.
    QQuickItem *zoomItem = app.find(u"closeZoomButton"_s)->parentItem();
    // Tab, Backtab and the arrows are mixed because each could carry the focus out to the page.
    // The check follows every key, so the message names the one that let it escape.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up, Qt::Key_Tab, Qt::Key_Backtab}) {
        press(key);
        QVERIFY2(focusIsIn(app, zoomItem), qPrintable(u"key %1 left the viewer"_s.arg(key)));
    }
    // Clicks the spot where the Next button lies beneath the viewer. Had the click gone through,
    // currentDisplay() would be 2 instead of 1.
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier,
                      next->mapToScene(QPointF(next->width() / 2, next->height() / 2)).toPoint());
    // Lets pending events run first, so that a late effect of the click would show in the checks
    // below.
    QCoreApplication::processEvents();
    QVERIFY(zoom->property("opened").toBool());
    QCOMPARE(state->currentDisplay(), 1);
    QCOMPARE(state->selectedLetter(), u"B"_s);
    // Return presses the viewer's own close button, nothing beneath; the focus goes back
    // to the picture.
    QCOMPARE(app.window->activeFocusItem(), app.find(u"closeZoomButton"_s));
    press(Qt::Key_Return);
    QTRY_VERIFY(!zoom->property("visible").toBool());
    QCOMPARE(state->currentDisplay(), 1);
    // Polled apart from the viewer's disappearance, because the focus may come back a little
    // later.
    QTRY_COMPARE(app.window->activeFocusItem(), picture);
    // Escape closes it too, from wherever the focus is inside it.
    press(Qt::Key_Space);
    QTRY_VERIFY(zoom->property("opened").toBool());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!zoom->property("visible").toBool());
    QTRY_COMPARE(app.window->activeFocusItem(), picture);
    QCOMPARE(state->currentDisplay(), 1);
    QCOMPARE(state->selectedLetter(), u"B"_s);

    // On through the numbers, answering each.
    QVERIFY(tabTo(app, next));
    press(Qt::Key_Return);
    // Polled because the page stays the same and only its question changes, so there is no page
    // name to wait for.
    QTRY_COMPARE(state->currentDisplay(), 2);
    QVERIFY(tabTo(app, app.find(u"choiceA"_s)));
    press(Qt::Key_Space);
    QCOMPARE(state->selectedLetter(), u"A"_s);
    QVERIFY(tabTo(app, next));
    press(Qt::Key_Return);
    QTRY_COMPARE(state->currentDisplay(), 3);
    QVERIFY(tabTo(app, app.find(u"choiceA"_s)));
    // Three steps down from A pass B and C and end on D.
    for (int step = 0; step < 3; ++step)
        press(Qt::Key_Down);
    QCOMPARE(app.window->activeFocusItem(), app.find(u"choiceD"_s));
    press(Qt::Key_Return);
    QCOMPARE(state->selectedLetter(), u"D"_s);

    QVERIFY(tabTo(app, app.find(u"goToQuestionsButton"_s)));
    press(Qt::Key_Return);
    QVERIFY(settlesOn(app, u"UserQuizOverviewPage"_s));

    // The grid: Tab reaches a number, Down moves to the next, Return opens it.
    QQuickItem *tile1 = app.waitForShown(u"tile1"_s);
    QVERIFY(tabTo(app, tile1));
    press(Qt::Key_Down);
    QCOMPARE(app.window->activeFocusItem(), app.find(u"tile2"_s));
    press(Qt::Key_Return);
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    // A fresh lookup, as the earlier page and its state were left behind. Question 2 must still
    // carry the A given before, so answers outlive the page they were given on.
    state = app.currentPage()->findChild<QuizQuestionPageState *>();
    QCOMPARE(state->currentDisplay(), 2);
    QCOMPARE(state->selectedLetter(), u"A"_s);
    QVERIFY(tabTo(app, app.find(u"goToQuestionsButton"_s)));
    press(Qt::Key_Return);
    QVERIFY(settlesOn(app, u"UserQuizOverviewPage"_s));

    // "Submit Quiz?" by Return, and its Return submits once.
    QVERIFY(tabTo(app, app.waitForShown(u"submitButton"_s)));
    press(Qt::Key_Return);
    QObject *dialog = app.findObject(u"confirmDialog"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    if (qEnvironmentVariableIsSet("QUIZ_SHOTS"))
        app.window->grabWindow().save(u"/tmp/quiz-keys-submit.png"_s);
    // The second Return follows at once, before any wait for the results page, to try for a second
    // submission. The count below must still be one.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QVERIFY(settlesOn(app, u"QuizResultsPage"_s, 10000));
    const std::vector<LoopbackServer::Request> sent = submissions(*m_server);
    // An absolute count, so this test must come before others that submit. Qt Test runs the slots
    // in the order they are declared, which puts it first.
    QCOMPARE(sent.size(), size_t(1));
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(sent.front().body)).object();
    QCOMPARE(body.value(u"attempt_id"_s).toInt(), 12);
    // Keyed by question id, so the order of the answers in the body does not matter. The expected
    // map holds B for 71, the last choice made there, not the C chosen first.
    QMap<int, QString> answers;
    for (const QJsonValue answer : body.value(u"answers"_s).toArray())
        answers.insert(answer[u"question_id"_s].toInt(), answer[u"answer"_s].toString());
    QCOMPARE(answers, (QMap<int, QString>{{71, u"B"_s}, {72, u"A"_s}, {73, u"D"_s}}));
}

void TestQuizKeyboard::doubleClickOnSubmitSendsOnce()
{
    AppWindow app;
    openOverview(app);
    if (QTest::currentTestFailed())
        return;
    // The walk's submission may already be on record, so this test measures the increase rather
    // than the total.
    const std::size_t before = submissions(*m_server).size();
    app.click(app.waitForShown(u"startButton"_s));
    QVERIFY(settlesOn(app, u"QuizQuestionPage"_s));
    app.click(app.find(u"goToQuestionsButton"_s));
    QVERIFY(settlesOn(app, u"UserQuizOverviewPage"_s));
    app.click(app.waitForShown(u"submitButton"_s));
    QQuickItem *confirm = nullptr;
    // The button may not exist yet, so it is looked up anew on each poll, and the assignment keeps
    // the found item for the clicks below.
    QTRY_VERIFY((confirm = app.find(u"confirmSubmitButton"_s)) && confirm->isVisible());
    // Waits until the dialog is fully open, so the centre is not computed from a button still in
    // motion.
    QTRY_VERIFY(app.findObject(u"confirmDialog"_s)->property("opened").toBool());
    // Computed once, before the first click, so that the later presses hit the same spot even if
    // the dialog starts to close.
    const QPoint centre = confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint();
    // A single click and then a double click press the same point several times in a row; just one
    // of them may submit.
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(app.window, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(settlesOn(app, u"QuizResultsPage"_s, 10000));
    QCOMPARE(submissions(*m_server).size(), before + 1);
}

OVIK_TEST_MAIN(TestQuizKeyboard)
#include "tst_quiz_keyboard.moc"
