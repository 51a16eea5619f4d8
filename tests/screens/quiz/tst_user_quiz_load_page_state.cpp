/*
 * Drives the state object behind the quiz loading screen against a local HTTP server and checks
 * its progress texts, its single hand-over, its retry and its early closing. Each test gets a
 * fresh server, environment and media cache from init(), registers the answer for the question
 * list, then calls load() and waits for signals while the event loop runs. Progress is recorded
 * through changed, the end of loading through handOver. The session belongs to the screen until an
 * overview holds it too, which two tests check from opposite sides.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "screens/quiz/quiz_overview_state.h"
#include "screens/quiz/user_quiz_load_page_state.h"
#include "quiet_wait.h"
#include "test_support.h"
#include "data/storage/quiz_media_cache.h"
#include "test_environment.h"
#include "test_main.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const std::string kQuestions = "/api/quiz-sets/4/questions";

// One page of 10 questions out of 30. The server gives this same body for each page asked, so
// three requests make 30 questions, while the four file paths repeat and still count as 4 files.
std::string tenQuestionsOfThirty()
{
    Json list = Json::array();
    for (int i = 1; i <= 10; ++i)
        list.push_back({{"id", i}, {"question", "q"}});
    list[0]["question_file"] = "l/1.png";
    list[0]["choice_A_file"] = "l/2.png";
    list[1]["choice_B_file"] = "l/3.png";
    list[2]["choice_C_file"] = "l/4.png";
    return Json{{"success", true}, {"data", {{"questions", list}, {"total", 30}, {"per_page", 10}}}}.dump();
}

} // namespace

class TestUserQuizLoadPageState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void progressFollowsPagesThenFiles();
    void handsOverOnce();
    void retryAfterAFailure();
    void closingBeforeTheHandOverStopsTheLoad();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestUserQuizLoadPageState::initTestCase()
{
    // Test mode moves the standard paths to separate test locations, before init() deletes the
    // cache folder recursively.
    QStandardPaths::setTestModeEnabled(true);
}

void TestUserQuizLoadPageState::init()
{
    // Files left by an earlier test would otherwise already be in the cache and change the
    // download counts.
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    for (int i = 1; i <= 4; ++i) {
        LoopbackServer::Answer media;
        media.body = "png";
        media.contentType = "image/png";
        m_server->answer("GET", "/api/res/l/" + std::to_string(i) + ".png", media);
    }
}

void TestUserQuizLoadPageState::cleanup()
{
    // The environment was built on the server's origin, so it goes first, in the reverse order of
    // init().
    m_env.reset();
    m_server.reset();
}

void TestUserQuizLoadPageState::progressFollowsPagesThenFiles()
{
    m_server->answerJson("GET", kQuestions, 200, tenQuestionsOfThirty());
    UserQuizLoadPageState page;
    page.setQuizSetId(4);
    // Before load() the heading already reads as for media, though nothing is downloading yet.
    QCOMPARE(page.heading(), u"Downloading Media"_s);
    QCOMPARE(page.percentText(), u"0%"_s);
    QVERIFY(!page.downloading());

    QStringList seen;
    connect(&page, &UserQuizLoadPageState::changed, this, [&] {
        // Each notification is kept as one line, so passing states can be checked after the load
        // has ended.
        seen.append(u"%1 %2 %3 [%4] [%5]"_s.arg(page.viewModel()->statusName(), page.heading(), page.percentText(),
                                                 page.questionsText(), page.filesText()));
    });
    QSignalSpy handOver(&page, &UserQuizLoadPageState::handOver);
    page.load();
    QTRY_COMPARE(handOver.count(), 1);

    QCOMPARE(seen.first(), u"fetchingQuestions Fetching Questions 0% [] []"_s);
    // Questions fill the first half of the bar: 20 of 30 gives 20/30 * 50 = 33%. Files fill the
    // second half: 2 of 4 gives 50 + 25 = 75%.
    QVERIFY(seen.contains(u"fetchingQuestions Fetching Questions 33% [20 questions fetched] []"_s));
    QVERIFY(seen.contains(u"downloadingMedia Downloading Media 50% [30 questions fetched] [0/4 files]"_s));
    QVERIFY(seen.contains(u"downloadingMedia Downloading Media 75% [30 questions fetched] [2/4 files]"_s));
    QCOMPARE(seen.last(), u"ready Downloading Media 100% [30 questions fetched] []"_s);
}

void TestUserQuizLoadPageState::handsOverOnce()
{
    // An empty list is a valid quiz: it loads without files and still hands over.
    m_server->answerJson("GET", kQuestions, 200, R"({"success": true, "data": {"questions": []}})");
    auto page = std::make_unique<UserQuizLoadPageState>();
    page->setQuizSetId(4);
    QSignalSpy handOver(page.get(), &UserQuizLoadPageState::handOver);
    page->load();
    QTRY_COMPARE(handOver.count(), 1);
    QCOMPARE(page->viewModel()->statusMessage(), u"Ready! 0 questions loaded."_s);
    page->viewModel()->markAttended(1); // the session notifies again while still ready
    QCOMPARE(handOver.count(), 1);

    // The overview holds the session; it outlives this screen and is not disposed.
    QPointer<QuizSession> session = page->session();
    QuizOverviewState overview;
    overview.setSession(session);
    page.reset();
    QVERIFY(session);
    QCOMPARE(session->viewModel()->parent(), session.data());
    QVERIFY(!session->viewModel()->isDisposed());
    QSignalSpy changes(session->viewModel(), &UserQuizViewModel::changed);
    // There is no question at index 0, yet the live view model still notifies exactly once.
    session->viewModel()->selectAnswer(0, u"A"_s);
    QCOMPARE(changes.count(), 1);
}

void TestUserQuizLoadPageState::retryAfterAFailure()
{
    m_server->answerJson("GET", kQuestions, 500, R"({"message": "Database unavailable"})");
    UserQuizLoadPageState page;
    page.setQuizSetId(4);
    QSignalSpy handOver(&page, &UserQuizLoadPageState::handOver);
    page.load();
    QTRY_VERIFY(page.failed());
    QCOMPARE(page.errorText(), u"Exception: Database unavailable"_s);
    QCOMPARE(page.percentText(), u"0%"_s);

    m_server->answerJson("GET", kQuestions, 200, R"({"success": true, "data": {"questions": [{"id": 1}]}})");
    page.retry();
    // Checked without waiting: retry() has to clear the failure and return to fetching before the
    // new answer arrives.
    QVERIFY(!page.failed());
    QCOMPARE(page.heading(), u"Fetching Questions"_s);
    QTRY_COMPARE(handOver.count(), 1);
}

void TestUserQuizLoadPageState::closingBeforeTheHandOverStopsTheLoad()
{
    LoopbackServer::Answer slow;
    slow.body = tenQuestionsOfThirty();
    slow.delay = 300ms;
    m_server->answer("GET", kQuestions, slow);
    auto page = std::make_unique<UserQuizLoadPageState>();
    page->setQuizSetId(4);
    QPointer<QuizSession> session = page->session();
    page->load();
    // Closing must happen with the first request under way, so wait until the server has seen it.
    QTRY_COMPARE(int(m_server->requestCount()), 1);
    page.reset();
    // No page of the flow is left: the session ends with the screen.
    QVERIFY(!session);
    waitPast(slow.delay, 2); // time for the late answer and a next request that must not follow
    // The answer announces 30 questions at 10 a page, so a load still alive would ask for page
    // two.
    QCOMPARE(int(m_server->requestCount()), 1);
}

OVIK_TEST_GUILESS_MAIN(TestUserQuizLoadPageState)
#include "tst_user_quiz_load_page_state.moc"
