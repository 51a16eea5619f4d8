/*
 * Tests the overview's logic without a window, with a loopback server for the network and a
 * hand-driven tick source for the clock. init() loads quiz set 5 into a new view model for each
 * test, and makeOverview() joins that model to an overview whose countdown moves only when the
 * test fires ticks. Results are read from the overview's signals, its properties and the requests
 * the server counted. A 50-minute countdown can thus run out at once, and the number of
 * submissions can be checked exactly.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "quiz_load_status_printer.h"
#include "screens/quiz/quiz_overview_state.h"
#include "screens/quiz/screen_orientation.h"
#include "test_support.h"
#include "data/storage/quiz_media_cache.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "test_environment.h"
#include "test_main.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Stands in for the clock: start() ignores the interval and merely notes that it is active, so no
// time passes by itself.
class ManualTickSource : public QuizTickSource
{
public:
    void start(std::chrono::milliseconds) override { m_active = true; }
    void stop() override { m_active = false; }
    [[nodiscard]] bool isActive() const override { return m_active; }
    // Emits whether or not the source is active. That lets tests send ticks after a stop and prove
    // that the countdown takes no notice of them.
    void fire(int times)
    {
        for (int i = 0; i < times; ++i)
            Q_EMIT tick();
    }

private:
    bool m_active = false;
};

// Notes the requests in the order they come, so a test can compare the whole sequence and spot a
// repeated one.
class RecordingOrientation : public ScreenOrientation
{
public:
    void preferLandscape() override { calls.append(u"landscape"_s); }
    void restoreAll() override { calls.append(u"all"_s); }
    QStringList calls;
};

const std::string kStart = "/api/quiz-sets/5/start";
const std::string kSubmit = "/api/quiz-sets/5/submit";

} // namespace

class TestQuizOverviewState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startOpensQuestionOneAndRunsTheCountdown();
    void tappingANumberBeforeTheStartStartsTheQuiz();
    void failedStartCanBeRetried();
    void noQuestionsNothingStarts();
    void timeUpSubmitsAfter3001Ticks();
    void confirmedSubmissionHandsOverTheSecondsUsed();
    void buttonAndTimeUpSubmitOnce();
    void tiles();
    void holdsVideo_data();
    void holdsVideo();
    void gridColumns_data();
    void gridColumns();
    void orientationIsHeldWhileShown();

private:
    std::unique_ptr<QuizOverviewState> makeOverview(UserQuizViewModel *vm);
    int submitRequests() const;

    std::unique_ptr<LoopbackServer> m_server;
    // Optional because it can be built only once the server exists and its origin is known.
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<UserQuizViewModel> m_vm;
    // Not owned: the source belongs to the overview made last and is gone when that overview is
    // destroyed.
    ManualTickSource *m_ticks = nullptr;
    RecordingOrientation m_orientation;
};

void TestQuizOverviewState::initTestCase()
{
    // Must come before the folder is looked up and removed, so that the deletion falls on the test
    // location instead of the user's real cache.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    // The listening question stands second here but is shown last, so indices and displayed
    // numbers differ: index 0 is display 1, index 2 is display 2 and index 1 is display 3.
    m_server->answerJson("GET", "/api/quiz-sets/5/questions", 200, R"({"success": true, "data": {"questions": [
        {"id": 1, "correct_answer": "A"}, {"id": 2, "question_type": "Listening", "correct_answer": "B"},
        {"id": 3, "correct_answer": "C"}], "total": 3}})");
    // Handed over by address; the recorder is a member, so it outlives the environment that
    // cleanupTestCase() resets.
    m_env->setOrientation(&m_orientation);
}

void TestQuizOverviewState::cleanupTestCase()
{
    // Torn down in the reverse of the order of building, since the environment was set up with the
    // server's origin.
    m_env.reset();
    m_server.reset();
}

// Sets both POST answers anew because some tests replace them with a failure or a slow reply. The
// requests are cleared after the load, so the counts in a test cover only what the test itself
// caused.
void TestQuizOverviewState::init()
{
    m_server->answerJson("POST", kStart, 201, R"({"success": true, "data": {"attempt": {"id": 9}}})");
    m_server->answerJson("POST", kSubmit, 200, R"({"success": true})");
    m_vm = std::make_unique<UserQuizViewModel>();
    QCoro::waitFor(m_vm->loadQuizSet(5));
    QCOMPARE(m_vm->status(), QuizLoadStatus::ready);
    m_server->clearRequests();
    m_orientation.calls.clear();
}

void TestQuizOverviewState::cleanup()
{
    m_vm.reset();
}

// Keeps a raw pointer to the tick source before ownership moves into the overview. A second call
// redirects m_ticks to the newer overview.
std::unique_ptr<QuizOverviewState> TestQuizOverviewState::makeOverview(UserQuizViewModel *vm)
{
    auto ticks = std::make_unique<ManualTickSource>();
    m_ticks = ticks.get();
    auto overview = std::make_unique<QuizOverviewState>(std::move(ticks));
    overview->setViewModel(vm);
    overview->setQuizSetId(5);
    return overview;
}

int TestQuizOverviewState::submitRequests() const
{
    int count = 0;
    // Each comparison adds 1 or 0. Only the path is compared, not the method.
    for (const auto &request : m_server->requests())
        count += request.path == kSubmit;
    return count;
}

void TestQuizOverviewState::startOpensQuestionOneAndRunsTheCountdown()
{
    auto overview = makeOverview(m_vm.get());
    QSignalSpy opened(overview.get(), &QuizOverviewState::openQuestion);
    QCOMPARE(overview->startLabel(), u"Start Quiz"_s);
    QVERIFY(overview->canStart());
    QVERIFY(!overview->canSubmit());
    // Runs the event loop until the coroutine ends, so the checks that follow see the finished
    // start.
    QCoro::waitFor(overview->startQuiz());
    QVERIFY(overview->quizStarted());
    QVERIFY(!overview->canStart());
    QVERIFY(overview->canSubmit());
    QCOMPARE(overview->startLabel(), u"Quiz Started ✓"_s);
    QVERIFY(overview->timer()->isRunning());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 1);
    // Once started, a number opens its own question.
    overview->openNumber(3);
    QCOMPARE(opened.last().at(0).toInt(), 3);
}

void TestQuizOverviewState::tappingANumberBeforeTheStartStartsTheQuiz()
{
    auto overview = makeOverview(m_vm.get());
    QSignalSpy opened(overview.get(), &QuizOverviewState::openQuestion);
    // The set has only three questions, so 12 names none of them. Before the start the number just
    // triggers the start, and question 1 opens.
    overview->openNumber(12);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 1);
}

void TestQuizOverviewState::failedStartCanBeRetried()
{
    m_server->answerJson("POST", kStart, 500, R"({"message": "down"})");
    auto overview = makeOverview(m_vm.get());
    QSignalSpy messages(overview.get(), &QuizOverviewState::message);
    QCoro::waitFor(overview->startQuiz());
    QVERIFY(!overview->quizStarted());
    QVERIFY(overview->canStart());
    QVERIFY(!overview->timer()->isRunning());
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Failed to start quiz. Please retry."_s);
    // The same overview is used again, so this shows that the failed attempt left nothing behind
    // that blocks a new one.
    m_server->answerJson("POST", kStart, 201, R"({"success": true, "data": {"attempt": {"id": 9}}})");
    QCoro::waitFor(overview->startQuiz());
    QVERIFY(overview->quizStarted());
}

void TestQuizOverviewState::noQuestionsNothingStarts()
{
    // Never loaded, so it has no questions. It is declared before the overview and therefore
    // outlives it.
    UserQuizViewModel empty;
    auto overview = makeOverview(&empty);
    QSignalSpy messages(overview.get(), &QuizOverviewState::message);
    QCoro::waitFor(overview->startQuiz());
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Questions not loaded yet. Please wait."_s);
    QVERIFY(overview->canStart());
    // init() cleared the record, so zero means that the start was refused before anything was
    // sent.
    QCOMPARE(int(m_server->requestCount()), 0);
}

void TestQuizOverviewState::timeUpSubmitsAfter3001Ticks()
{
    auto overview = makeOverview(m_vm.get());
    QSignalSpy results(overview.get(), &QuizOverviewState::showResults);
    QSignalSpy overlays(overview.get(), &QuizOverviewState::closeOverlays);
    QSignalSpy messages(overview.get(), &QuizOverviewState::message);
    QCoro::waitFor(overview->startQuiz());
    m_vm->selectAnswer(0, u"A"_s);

    // 3000 ticks use up the 50 minutes and show 0:00, yet nothing is sent. Only the next tick, the
    // 3001st, announces that time is up and submits.
    m_ticks->fire(3000);
    QCOMPARE(overview->timer()->formatted(), u"0:00"_s);
    QCOMPARE(submitRequests(), 0);
    m_ticks->fire(1);
    QCOMPARE(messages.takeFirst().at(0).toString(), u"Time is up! Submitting..."_s);
    QTRY_COMPARE(results.count(), 1);
    QCOMPARE(overlays.count(), 1);
    // The seconds used stay at 3000 although 3001 ticks were fired.
    QCOMPARE(results.first().at(0).toInt(), 3000);
    const QVariantMap result = results.first().at(1).toMap().value(u"result"_s).toMap();
    // The server's reply carries no score, so this one comes from the loaded correct answers:
    // index 0 was answered A, which is right, and the other two were left blank, giving 1 of 3.
    QCOMPARE(result.value(u"score"_s).toInt(), 1);
    QCOMPARE(result.value(u"total_questions"_s).toInt(), 3);
    QCOMPARE(submitRequests(), 1);
}

void TestQuizOverviewState::confirmedSubmissionHandsOverTheSecondsUsed()
{
    auto overview = makeOverview(m_vm.get());
    QSignalSpy results(overview.get(), &QuizOverviewState::showResults);
    QCoro::waitFor(overview->startQuiz());
    // 605 ticks must come out as 605 seconds used.
    m_ticks->fire(605);
    QCoro::waitFor(overview->submitQuiz());
    QVERIFY(!overview->timer()->isRunning());
    QCOMPARE(results.count(), 1);
    QCOMPARE(results.first().at(0).toInt(), 605);
    // The countdown stays stopped: no later time-up.
    m_ticks->fire(3000);
    QCOMPARE(results.count(), 1);
}

void TestQuizOverviewState::buttonAndTimeUpSubmitOnce()
{
    LoopbackServer::Answer slow;
    slow.body = R"({"success": true})";
    // The delay keeps the first submission under way while the extra tick and the second submit()
    // arrive.
    slow.delay = 200ms;
    m_server->answer("POST", kSubmit, slow);
    auto overview = makeOverview(m_vm.get());
    QSignalSpy results(overview.get(), &QuizOverviewState::showResults);
    QCoro::waitFor(overview->startQuiz());
    // Brings the countdown to the brink: one more tick would be the time-up if submit() did not
    // stop it first.
    m_ticks->fire(3000);
    overview->submit();
    // True as soon as submit() returns, long before the reply, and that is what keeps a second
    // press out.
    QVERIFY(overview->submitting());
    QVERIFY(!overview->canSubmit());
    m_ticks->fire(1); // stopped by the submission: no time-up
    overview->submit();
    QTRY_COMPARE(results.count(), 1);
    waitRoundTrips(6); // time for a second result or submission, which must not come
    QCOMPARE(results.count(), 1);
    QCOMPARE(submitRequests(), 1);
}

void TestQuizOverviewState::tiles()
{
    auto overview = makeOverview(m_vm.get());
    using T = QuizOverviewState::TileState;
    QCOMPARE(overview->tileState(1), T::NotVisited);
    // markAttended() and selectAnswer() take an index, while tileState() takes a displayed number.
    // Index 2 is display 2 here because the listening question at index 1 moves to the end.
    m_vm->markAttended(2);
    QCOMPARE(overview->tileState(2), T::Attended);
    // Display 3 is the listening question at index 1.
    m_vm->selectAnswer(1, u"D"_s);
    QCOMPARE(overview->tileState(3), T::Answered);
    QCOMPARE(overview->tileState(2), T::Attended);
    // A number beyond the last question reads as not visited.
    QCOMPARE(overview->tileState(99), T::NotVisited);
}

void TestQuizOverviewState::holdsVideo_data()
{
    QTest::addColumn<QString>("questionFile");
    QTest::addColumn<QString>("choiceFile");
    QTest::addColumn<bool>("holds");
    QTest::newRow("a question's video") << u"clip.mp4"_s << u"sign.png"_s << true;
    QTest::newRow("a choice's video, named in capitals") << u"sound.wav"_s << u"CLIP.MOV"_s << true;
    QTest::newRow("a picture and a sound") << u"sign.png"_s << u"sound.wav"_s << false;
    QTest::newRow("a video's name without its extension") << u"clip-mp4"_s << QString() << false;
    QTest::newRow("no files") << QString() << QString() << false;
}

void TestQuizOverviewState::holdsVideo()
{
    QFETCH(QString, questionFile);
    QFETCH(QString, choiceFile);
    QFETCH(bool, holds);
    // Serves a small body under the name and returns the JSON field with its leading comma, for
    // example , "question_file": "<server>/media/clip.mp4". An empty name gives an empty string,
    // so the field is left out altogether.
    const auto fileField = [this](const char *field, const QString &name) {
        if (name.isEmpty())
            return std::string();
        m_server->answer("GET", "/media/" + name.toStdString(), LoopbackServer::Answer{.body = "media"});
        return std::string(", \"") + field + "\": \"" + m_server->url("/media/" + name.toStdString()).toStdString() + "\"";
    };
    // The files belong to the second question, so a search that stopped at the first would miss
    // the video.
    m_server->answerJson("GET", "/api/quiz-sets/7/questions", 200,
                         R"({"success": true, "data": {"questions": [{"id": 1, "question": "Read"}, {"id": 2, "question": "Watch")"
                             + fileField("question_file", questionFile) + R"(, "choice_A_text": "One")" + fileField("choice_A_file", choiceFile)
                             + R"(}], "total": 2}})");
    // Declared before the overview so that it is destroyed after it.
    UserQuizViewModel vm;
    QCoro::waitFor(vm.loadQuizSet(7));
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
    auto overview = makeOverview(&vm);
    QCOMPARE(overview->holdsVideo(), holds);
    // Nothing loaded, nothing to show.
    overview->setViewModel(nullptr);
    QVERIFY(!overview->holdsVideo());
}

// The rows at 21 and 20 sit on either side of the step from 8 columns to 7; 45 and 1 lie well away
// from it.
void TestQuizOverviewState::gridColumns_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("columns");
    QTest::newRow("45 reading questions") << 45 << 8;
    QTest::newRow("21 numbers") << 21 << 8;
    QTest::newRow("20 listening questions") << 20 << 7;
    QTest::newRow("one number") << 1 << 7;
}

void TestQuizOverviewState::gridColumns()
{
    QFETCH(int, numbers);
    QFETCH(int, columns);
    QCOMPARE(QuizOverviewState::gridColumns(numbers), columns);
}

void TestQuizOverviewState::orientationIsHeldWhileShown()
{
    {
        // Attaching the overview is enough to ask for landscape; the quiz need not have started.
        auto overview = makeOverview(m_vm.get());
        QCOMPARE(m_orientation.calls, QStringList({u"landscape"_s}));
        QCoro::waitFor(overview->startQuiz());
        overview->leave();
        QVERIFY(!overview->timer()->isRunning());
        QCOMPARE(m_orientation.calls, QStringList({u"landscape"_s, u"all"_s}));
    }
    // Leaving by the back arrow sends nothing.
    QCOMPARE(submitRequests(), 0);
    // The overview was destroyed at the end of the block above. Its destruction after leave() must
    // not restore the orientation a second time, so the count stays at two.
    QCOMPARE(m_orientation.calls.size(), 2);
}

OVIK_TEST_GUILESS_MAIN(TestQuizOverviewState)
#include "tst_quiz_overview_state.moc"
