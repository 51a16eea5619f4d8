/*
 * Checks the state object behind the results page without opening a window: the summary figures,
 * the list of answer cards, sending a refused submission again and the lifetime of the shared
 * session. A loopback server, set up once, supplies a five-question quiz, and a new view model
 * loads it before each test, so answers chosen in one test do not reach the next. The tests then
 * attach that view model, or a whole session, to a state object and read back what it derives.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "screens/quiz/quiz_overview_state.h"
#include "screens/quiz/quiz_results_state.h"
#include "test_support.h"
#include "data/storage/quiz_media_cache.h"
#include "test_environment.h"
#include "test_main.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

class TestQuizResultsState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void summary_data();
    void summary();
    void noAnswersNoDetails();
    void detailsFollowTheDisplayNumbers();
    void notRecordedSubmissionCanBeSentAgain();
    void sessionLivesAsLongAsThePageShowingIt();

private:
    // Declared in order of dependency: members are destroyed in reverse, so the view model goes
    // before the environment and the server it was loaded through.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<UserQuizViewModel> m_vm;
};

void TestQuizResultsState::initTestCase()
{
    // Test mode comes first, so that standard locations are already redirected when the cache
    // folder is removed on the next line.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QuizMediaCache::folderPath()).removeRecursively();
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    // Five loaded, four numbered: the Grammar one has no number.
    m_server->answerJson("GET", "/api/quiz-sets/2/questions", 200, R"({"success": true, "data": {"questions": [
        {"id": 1, "question": "First", "correct_answer": "b"},
        {"id": 2, "question": "Hidden", "question_type": "Grammar"},
        {"id": 3, "question": "Second", "correct_answer": "C"},
        {"id": 4, "question": "Heard", "question_type": "Listening", "correct_answer": "D"},
        {"id": 5, "question": "Third", "correct_answer": "A"}], "total": 5}})");
    m_server->answerJson("POST", "/api/quiz-sets/2/start", 201, R"({"success": true, "data": {"attempt": {"id": 3}}})");
}

void TestQuizResultsState::cleanupTestCase()
{
    m_vm.reset();
    m_env.reset();
    m_server.reset();
}

// Runs before each test function. The count shows that the load worked and that the Grammar
// question, though loaded, takes no number.
void TestQuizResultsState::init()
{
    m_vm = std::make_unique<UserQuizViewModel>();
    QCoro::waitFor(m_vm->loadQuizSet(2));
    QCOMPARE(m_vm->numberedCount(), 4);
}

void TestQuizResultsState::summary_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("percentage");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("score");

    // The figures sit one level down, under an inner "result" key, as in the complete answer of a
    // submission.
    const QVariantMap full{{u"result"_s, QVariantMap{{u"score"_s, 3}, {u"total_questions"_s, 4},
                                                      {u"correct_answers"_s, 3}, {u"percentage"_s, 75}}}};
    QTest::newRow("full result") << QVariant(full) << 605 << 75 << u"3/4"_s << u"10:05"_s << 3;
    QTest::newRow("no result at all shows zeros") << QVariant() << 59 << 0 << u"0/0"_s << u"0:59"_s << 0;
    // Only the score is present, so it still reads 2 while the percentage and both halves of the
    // fraction fall back to 0; 3000 seconds are 50 minutes exactly.
    QTest::newRow("missing values count as 0")
        << QVariant(QVariantMap{{u"result"_s, QVariantMap{{u"score"_s, 2}}}}) << 3000 << 0 << u"0/0"_s
        << u"50:00"_s << 2;
}

void TestQuizResultsState::summary()
{
    QFETCH(QVariant, result);
    QFETCH(int, seconds);
    QFETCH(int, percentage);
    QFETCH(QString, correct);
    QFETCH(QString, time);
    QFETCH(int, score);
    QuizResultsState state;
    state.setResult(result);
    state.setElapsedSeconds(seconds);
    QCOMPARE(state.percentage(), percentage);
    QCOMPARE(state.correctText(), correct);
    QCOMPARE(state.timeText(), time);
    QCOMPARE(state.score(), score);
}

void TestQuizResultsState::noAnswersNoDetails()
{
    QuizResultsState state;
    state.setViewModel(m_vm.get());
    // Four questions are numbered, yet the list stays empty until at least one answer has been
    // chosen.
    QVERIFY(state.details().isEmpty());
}

void TestQuizResultsState::detailsFollowTheDisplayNumbers()
{
    QuizResultsState state;
    state.setViewModel(m_vm.get());
    m_vm->selectAnswer(0, u"B"_s); // stored "b": right after upper-casing
    // The index is the position in the loaded list, not the display number: index 4 is "Third",
    // which appears as Q3 because the Listening question is numbered last, as Q4.
    m_vm->selectAnswer(4, u"C"_s); // wrong

    const QVariantList details = state.details();
    QCOMPARE(details.size(), 4);
    QStringList shown;
    // Each card is flattened to one line, so a mismatch in number, text, verdict or order shows up
    // in a single comparison.
    for (const QVariant &item : details) {
        const QVariantMap card = item.toMap();
        shown.append(u"Q%1: %2 | %3 | %4 | %5"_s.arg(card[u"number"_s].toString(), card[u"question"_s].toString(),
                                                     card[u"answerText"_s].toString(),
                                                     card[u"right"_s].toBool() ? u"right"_s : u"wrong"_s,
                                                     card[u"correctAnswer"_s].toString()));
    }
    // The correct answer is shown as stored, so Q1 ends in a lower-case "b" although the chosen
    // "B" counts as right.
    QCOMPARE(shown, QStringList({u"Q1: First | B | right | b"_s, u"Q2: Second | Not answered | wrong | C"_s,
                                 u"Q3: Third | C | wrong | A"_s, u"Q4: Heard | Not answered | wrong | D"_s}));
}

void TestQuizResultsState::notRecordedSubmissionCanBeSentAgain()
{
    QVERIFY(QCoro::waitFor(m_vm->startQuizAttempt(2)));
    m_vm->selectAnswer(0, u"B"_s);
    m_server->answerJson("POST", "/api/quiz-sets/2/submit", 503, R"({"message": "Maintenance"})");
    const std::optional<Json> result = QCoro::waitFor(m_vm->submitQuiz(2));
    QVERIFY(result.has_value());

    QuizResultsState state;
    state.setViewModel(m_vm.get());
    state.setQuizSetId(2);
    state.setResult(JsonText::toVariant(*result));
    // The score is counted although the server refused the submission: "B" matches the stored "b",
    // and the other three questions are unanswered.
    QCOMPARE(state.score(), 1);
    QVERIFY(!state.recorded());
    QCOMPARE(state.notRecordedText(),
             u"Your answers were not recorded: Maintenance. Your result above is counted on this device only."_s);

    m_server->answerJson("POST", "/api/quiz-sets/2/submit", 200, R"({"success": true})");
    state.sendAgain();
    // sendAgain() returns before the server has replied, so the flag is polled.
    QTRY_VERIFY(state.recorded());
    QCOMPARE(state.notRecordedText(), QString());
}

void TestQuizResultsState::sessionLivesAsLongAsThePageShowingIt()
{
    // Neither object is deleted by hand here; the weak pointers turn null when the states holding
    // the session let go of it.
    QPointer<QuizSession> session = new QuizSession;
    QPointer<UserQuizViewModel> viewModel = session->viewModel();
    auto overview = std::make_unique<QuizOverviewState>();
    overview->setSession(session);
    auto results = std::make_unique<QuizResultsState>();
    results->setSession(session);
    // Dropping one of the two holders must leave the session alive for the other, as when the
    // overview page closes beneath the results.
    overview.reset();
    QVERIFY(session);
    QCOMPARE(results->viewModel(), viewModel.data());
    // The session keeps its view model from start to end; no page takes it over.
    QCOMPARE(viewModel->parent(), session.data());
    // The spy is attached after setSession(), so it counts only the one change passed on from the
    // view model.
    QSignalSpy changes(results.get(), &QuizResultsState::changed);
    viewModel->markAttended(1);
    QCOMPARE(changes.count(), 1);
    // The last holder deletes the session at once, and the view model goes with it as its child;
    // no event loop runs between this and the checks.
    results.reset();
    QVERIFY(!session);
    QVERIFY(!viewModel);
}

OVIK_TEST_GUILESS_MAIN(TestQuizResultsState)
#include "tst_quiz_results_state.moc"
