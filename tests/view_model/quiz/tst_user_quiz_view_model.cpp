/*
 * Runs a quiz session's view model against a loopback HTTP server and checks what went over the
 * wire, what landed in the media cache folder and what state the view model shows. Server routes
 * are set up first, then a load, an attempt and a submission are driven as coroutines, and the
 * recorded requests are compared with the expected ones. The server, the test environment and the
 * cache folder are renewed before every test row, because request counts depend on an empty cache.
 * Much of the timing rests on delayed answers, which hold a request open while the test disposes,
 * deletes or calls again.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "quiz_load_status_printer.h"
#include "scoped_timings.h"
#include "test_support.h"
#include "data/storage/memory_credential_store.h"
#include "data/storage/quiz_media_cache.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "test_environment.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// JSON compared by its text, which also shows on a failure.
#define COMPARE_JSON(actual, expected) QCOMPARE(QString::fromStdString((actual).dump()), QString::fromStdString((expected).dump()))

namespace {

// The id is spelled out again in the three routes below, so all four constants have to change
// together.
constexpr qint64 kQuizSet = 7;
const std::string kQuestions = "/api/quiz-sets/7/questions";
const std::string kStart = "/api/quiz-sets/7/start";
const std::string kSubmit = "/api/quiz-sets/7/submit";

// Tests fill this with designated initialisers, which C++ requires in declaration order, so a new
// field must be placed where the existing calls still compile. The defaults describe a plain
// Reading question whose answer is A and which has no media.
struct Q
{
    qint64 id = 1;
    std::string type = "Reading";
    std::string file{};
    std::array<std::string, 4> choiceFiles{};
    std::string correct = "A";
};

// Shapes one question as the backend would. A missing question file is sent as an explicit null,
// while a missing choice file leaves its key out altogether, so both forms of "no media" pass
// through the parser.
Json question(const Q &q)
{
    Json element{{"id", q.id},
                 {"question", "Question " + std::to_string(q.id)},
                 {"question_type", q.type},
                 {"question_file", q.file.empty() ? Json(nullptr) : Json(q.file)},
                 {"correct_answer", q.correct}};
    const char *letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        element[std::string("choice_") + letters[i] + "_text"] = std::string("choice ") + letters[i];
        if (!q.choiceFiles[i].empty())
            element[std::string("choice_") + letters[i] + "_file"] = q.choiceFiles[i];
    }
    return element;
}

// Ids run from 1 to count, so the question at index 0 has id 1.
Json questions(int count, const std::string &type = "Reading")
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(question({.id = i, .type = type}));
    return list;
}

// One page of the list as the backend sends it; a missing total or per_page is left out.
std::string page(const Json &list, std::optional<int> total, std::optional<int> perPage)
{
    Json data{{"questions", list}};
    if (total)
        data["total"] = *total;
    if (perPage)
        data["per_page"] = *perPage;
    return Json{{"success", true}, {"message", "Questions retrieved successfully"}, {"data", data}}.dump();
}

// Matches by prefix: rfind with position 0 can only match at the start of the path. "/api/res/"
// therefore gathers every media request, and "/api/quiz-sets/7/s" gathers both start and submit.
// The matches keep the order of the server's own list.
std::vector<LoopbackServer::Request> requestsTo(const LoopbackServer &server, const std::string &prefix)
{
    std::vector<LoopbackServer::Request> found;
    for (const auto &request : server.requests())
        if (request.path.rfind(prefix, 0) == 0)
            found.push_back(request);
    return found;
}

// A file that cannot be opened gives the same empty array as an empty file, so tests that must
// tell the two apart check for existence instead.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A delay keeps the download in flight long enough for a test to look at the view model or dispose
// it midway. A status other than 200 stands for a file the backend cannot deliver.
void answerMedia(LoopbackServer &server, const std::string &path, const std::string &body,
                 std::chrono::milliseconds delay = 0ms, int status = 200)
{
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = "application/octet-stream";
    answer.delay = delay;
    server.answer("GET", path, answer);
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name, and init and cleanup run around each row of that table, so no row
// sees another row's server.
class TestUserQuizViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void paging_data();
    void paging();
    void loadFailures_data();
    void loadFailures();
    void unreachableBackendEndsInError();
    void mediaInBatchesOfThree();
    void oneDownloadPerUrlAndOneFilePerUrl();
    void rawMediaNamesAreFetchedAndCached();
    void fileAlreadyCachedIsNotFetched();
    void truncatedDownloadIsNotKept();
    void damagedCachedFileIsFetchedAgain_data();
    void damagedCachedFileIsFetchedAgain();
    void unwritableFolderStillLoads_data();
    void unwritableFolderStillLoads();
    void retryFindsTheFilesOfTheFirstLoad();
    void displayNumbering();
    void startAttempt_data();
    void startAttempt();
    void submittedListKeepsFirstAnsweredOrder();
    void percentage_data();
    void percentage();
    void localScore_data();
    void localScore();
    void failedSubmissionKeepsTheResultAndCanBeResent_data();
    void failedSubmissionKeepsTheResultAndCanBeResent();
    void quizIsSubmittedOnce();
    void viewModelGoneWhileASecondSubmitWaits();
    void cleanUpRemovesOnlyThisSessionsFiles();
    void disposalDuringQuestionsStopsEverything();
    void disposalDuringMediaStopsLaterBatches();
    void deletionDuringLoadIsSafe();
    void disposedSessionIgnoresChanges();
    void mediaUrls_data();
    void mediaUrls();
    void requestLogsAreOffUnlessSwitchedOn();

private:
    // Both helpers use QCOMPARE or QVERIFY, which on failure return from the helper and not from
    // the calling test.
    void loadWith(UserQuizViewModel &vm, const Json &list);
    void startWith(UserQuizViewModel &vm, qint64 attemptId = 41);

    // The environment is built from the server's origin, so the server has to exist first and is
    // taken down last.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestUserQuizViewModel::initTestCase()
{
    // Must come before the first init, which deletes the media cache folder recursively: test mode
    // moves the QStandardPaths locations away from the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
}

void TestUserQuizViewModel::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    // A file left over from an earlier row would be found in the cache and not fetched, which
    // would upset the request counts.
    QDir(QuizMediaCache::folderPath()).removeRecursively();
}

void TestUserQuizViewModel::cleanup()
{
    m_env.reset();
    m_server.reset();
}

// Loads a list as a single page and expects the session to be ready. The list should hold at most
// 10 questions: the server answers every page alike, so 11 questions at 10 a page would make two
// pages and the same list would be received twice. The route stays in place afterwards, so a test
// can call reset and load again without setting it up anew.
void TestUserQuizViewModel::loadWith(UserQuizViewModel &vm, const Json &list)
{
    m_server->answerJson("GET", kQuestions, 200, page(list, int(list.size()), 10));
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
}

// Needs a loaded quiz. When it returns, the start request is the server's last one, which
// displayNumbering and localScore rely on to read the question count that was sent.
void TestUserQuizViewModel::startWith(UserQuizViewModel &vm, qint64 attemptId)
{
    m_server->answerJson("POST", kStart, 201,
                         Json{{"success", true}, {"data", {{"attempt", {{"id", attemptId}}}}}}.dump());
    QVERIFY(QCoro::waitFor(vm.startQuizAttempt(kQuizSet)));
}

// ---- Paging ----

void TestUserQuizViewModel::paging_data()
{
    // The body is a whole server reply. The expected pages count requests actually made, while the
    // expected total is what the view model works out from the reply, and the two can differ.
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("expectedPages");
    QTest::addColumn<int>("expectedTotalPages");
    QTest::addColumn<QString>("lastPageText");

    // The server answers every page alike, so the count of requests shows where paging stopped.
    QTest::newRow("total 25 at 10 a page gives 3 pages")
        << QString::fromStdString(page(questions(10), 25, 10)) << 3 << 3 << u"Fetching questions... (3/3 pages)"_s;
    // The total still works out as 3 pages from 25 at 10 a page, but an empty page ends the
    // fetching after one request.
    QTest::newRow("an empty first page stops at once")
        << QString::fromStdString(page(Json::array(), 25, 10)) << 1 << 3 << u"Fetching questions... (1/3 pages)"_s;
    // The backend's reply carries no page size here, so 25 divided by 10 is rounded up to 3 pages
    // as in the first row.
    QTest::newRow("missing per_page counts 10 a page")
        << QString::fromStdString(page(questions(10), 25, std::nullopt)) << 3 << 3
        << u"Fetching questions... (3/3 pages)"_s;
    // With no total, the 10 questions of this page stand in for it, so 10 at 10 a page is one page
    // and no second request follows.
    QTest::newRow("missing total counts this page only")
        << QString::fromStdString(page(questions(10), std::nullopt, 10)) << 1 << 1
        << u"Fetching questions... (1/1 pages)"_s;
    // A page size of zero must not be divided by. The load settles on one page even though the
    // total claims 25 questions and only 3 arrived.
    QTest::newRow("per_page 0 gives a single page")
        << QString::fromStdString(page(questions(3), 25, 0)) << 1 << 1 << u"Fetching questions... (1/1 pages)"_s;
    // 20.9 becomes 20 and 10.5 becomes 10 before the division, giving 2 pages. Dividing 20.9 by 10
    // and rounding up would have given 3.
    QTest::newRow("fractional totals are truncated")
        << QString::fromStdString(
               Json{{"success", true}, {"data", {{"questions", questions(2)}, {"total", 20.9}, {"per_page", 10.5}}}}
                   .dump())
        << 2 << 2 << u"Fetching questions... (2/2 pages)"_s;
    // One request is still needed to learn that there is nothing, hence the odd-looking 1/0 in the
    // progress text. The load ends as ready with no questions, not as an error.
    QTest::newRow("no data block means no questions")
        << QString::fromStdString(Json{{"success", true}, {"message", "ok"}}.dump()) << 1 << 0
        << u"Fetching questions... (1/0 pages)"_s;
}

void TestUserQuizViewModel::paging()
{
    QFETCH(QString, body);
    QFETCH(int, expectedPages);
    QFETCH(int, expectedTotalPages);
    QFETCH(QString, lastPageText);
    m_server->answerJson("GET", kQuestions, 200, body.toStdString());

    UserQuizViewModel vm;
    QStringList messages;
    // Progress texts are replaced as the load goes on, so they are collected at each change
    // signal. Reading the message after the load would show just the last one.
    connect(&vm, &UserQuizViewModel::changed, this, [&] { messages.append(vm.statusMessage()); });
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));

    const auto sent = requestsTo(*m_server, kQuestions);
    QCOMPARE(int(sent.size()), expectedPages);
    for (int i = 0; i < int(sent.size()); ++i) {
        QCOMPARE(sent[i].method, std::string("GET"));
        // Pages are numbered from 1 in the query, so the request at index 0 asks for page 1.
        QCOMPARE(sent[i].queryValue("page"), std::to_string(i + 1));
        // The client asks for 10 a page whatever page size the reply reports, including the rows
        // with 0, 10.5 or none.
        QCOMPARE(sent[i].queryValue("per_page"), std::string("10"));
    }
    QCOMPARE(vm.pagesLoaded(), expectedPages);
    QCOMPARE(vm.totalPages(), expectedTotalPages);
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
    QCOMPARE(messages.first(), u"Fetching questions..."_s);
    // Checked with contains because the ready message comes after the last page's text.
    QVERIFY(messages.contains(lastPageText));
    // The count is taken from the view model, since the rows repeat one page for each request and
    // don't state how many questions that should add up to.
    QCOMPARE(vm.statusMessage(), u"Ready! %1 questions loaded."_s.arg(vm.questionCount()));
    QCOMPARE(vm.totalMedia(), 0);
}

// Two kinds of error text are covered. A reply the backend itself marks as failed is shown with
// "Exception: " in front, while a reply of the wrong shape gives a sentence naming the field and
// the type found, without that prefix.
void TestUserQuizViewModel::loadFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expectedError");

    // The HTTP status is 200, so the failure comes from the success flag alone, and a fixed text
    // fills in for the missing message.
    QTest::newRow("success false without a message")
        << 200 << uR"({"success": false})"_s << u"Exception: Failed to fetch questions"_s;
    QTest::newRow("refused with the backend's message")
        << 403 << uR"({"message": "Access to this quiz set has not been granted"})"_s
        << u"Exception: Access to this quiz set has not been granted"_s;
    // The first question is valid, yet the load doesn't go on with it: one bad entry fails the
    // whole list.
    QTest::newRow("a question with a wrongly typed value fails the load")
        << 200 << uR"({"success": true, "data": {"questions": [{"id": 1}, {"id": 2, "question": 5}], "total": 2}})"_s
        << u"Expected a text or null for \"question\", got number"_s;
    QTest::newRow("questions that are not a list")
        << 200 << uR"({"success": true, "data": {"questions": {"id": 1}}})"_s
        << u"Expected a list for \"questions\", got object"_s;
    QTest::newRow("a question that is not an object")
        << 200 << uR"({"success": true, "data": {"questions": [3]}})"_s
        << u"Expected an object for a quiz question, got number"_s;
    // Out of the integer range, a number is refused like a wrong type, never wrapped round.
    QTest::newRow("a total beyond any integer")
        << 200 << uR"({"success": true, "data": {"questions": [], "total": 1e300, "per_page": 10}})"_s
        << u"Expected a number or null for \"total\", got number"_s;
    QTest::newRow("a per_page below any integer")
        << 200 << uR"({"success": true, "data": {"questions": [], "total": 3, "per_page": -1e300}})"_s
        << u"Expected a number or null for \"per_page\", got number"_s;
    // The number fits an unsigned 64-bit integer but not the signed qint64 that ids use, where a
    // plain conversion would turn it into -1.
    QTest::newRow("a question id of 2^64 - 1")
        << 200 << uR"({"success": true, "data": {"questions": [{"id": 18446744073709551615}], "total": 1}})"_s
        << u"Expected a number or null for \"id\", got number"_s;
}

void TestUserQuizViewModel::loadFailures()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, expectedError);
    m_server->answerJson("GET", kQuestions, status, body.toStdString());

    UserQuizViewModel vm;
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(vm.status(), QuizLoadStatus::error);
    QCOMPARE(vm.errorMessage(), std::optional<QString>(expectedError));
    // The status line repeats the error with "Error: " in front, so a backend refusal reads
    // "Error: Exception: ...".
    QCOMPARE(vm.statusMessage(), u"Error: "_s + expectedError);

    // Retry starts clean on the same session.
    vm.reset();
    QCOMPARE(vm.status(), QuizLoadStatus::idle);
    QCOMPARE(vm.statusMessage(), QString());
    QCOMPARE(vm.errorMessage(), std::nullopt);
    // A new answer for the same method and path takes the place of the failing one, so the second
    // load on this view model can succeed.
    m_server->answerJson("GET", kQuestions, 200, page(questions(2), 2, 10));
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
    QCOMPARE(vm.questionCount(), 2);
}

// A connection that cannot be made gives one fixed text with no "Exception: " prefix, unlike a
// refusal that the backend sends.
void TestUserQuizViewModel::unreachableBackendEndsInError()
{
    // The base URL is pointed at a loopback port with no listener, so the connection is refused at
    // once and no time-out has to pass.
    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    UserQuizViewModel vm;
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(vm.status(), QuizLoadStatus::error);
    QCOMPARE(vm.errorMessage(), std::optional<QString>(u"No internet Connection"_s));
    QCOMPARE(vm.statusMessage(), u"Error: No internet Connection"_s);
}

// ---- Media ----

void TestUserQuizViewModel::mediaInBatchesOfThree()
{
    // With a session and a token stored, the header checks at the end mean something: the media
    // requests could have carried them but must not.
    m_env->secrets().values.insert(u"session"_s, u"s3cr3t"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"tok"_s);
    // Seven distinct files over two questions, which need three batches of 3, 3 and 1. The empty
    // choice slots must not count as media.
    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "m/1.png", .choiceFiles = {"m/2.mp3", "m/3.mp3", "", ""}}));
    list.push_back(question({.id = 2, .file = "m/4.png", .choiceFiles = {"", "m/5.jpg", "m/6.wav", "m/7.mp4"}}));
    // The 150 ms delay keeps the files of a batch in flight together. File 5 is answered with 404,
    // to show that one failed file stops neither its batch nor the load.
    for (int i = 1; i <= 7; ++i)
        answerMedia(*m_server, "/api/res/m/" + std::to_string(i) + (i == 1 || i == 4 ? ".png" : i == 5 ? ".jpg" : i == 6 ? ".wav" : i == 7 ? ".mp4" : ".mp3"),
                    "bytes of " + std::to_string(i), 150ms, i == 5 ? 404 : 200);

    UserQuizViewModel vm;
    // One sample for each change signal during the download phase: how many files the view model
    // calls finished, and how many media requests the server had received by then.
    struct Seen
    {
        int downloaded;
        int mediaRequests;
    };
    QList<Seen> seen;
    connect(&vm, &UserQuizViewModel::changed, this, [&] {
        if (vm.status() == QuizLoadStatus::downloadingMedia)
            seen.append({vm.downloadedMedia(), int(requestsTo(*m_server, "/api/res/").size())});
    });
    loadWith(vm, list);

    QCOMPARE(vm.totalMedia(), 7);
    // This counts files dealt with, whether or not they succeeded. The refused fifth file brings
    // it to 7, while localFiles holds 6.
    QCOMPARE(vm.downloadedMedia(), 7);
    QCOMPARE(int(requestsTo(*m_server, "/api/res/").size()), 7);
    QCOMPARE(vm.localFiles().size(), 6);
    QVERIFY(vm.localPath(u"m/5.jpg"_s).isEmpty());
    QCOMPARE(fileBytes(vm.localPath(u"m/6.wav"_s)), QByteArray("bytes of 6"));
    // The path was loaded as "m/1.png". Asking with "/res/" in front finds the same file because
    // both forms build the same URL.
    QCOMPARE(fileBytes(vm.localPath(u"/res/m/1.png"_s)), QByteArray("bytes of 1"));

    // A batch runs together, and the next starts only after the whole batch.
    QVERIFY(!seen.isEmpty());
    for (const Seen &s : std::as_const(seen)) {
        // Rounds the finished files up to whole batches: 1 to 3 give 1, 4 to 6 give 2, and 7 gives
        // 3. Zero is a case of its own because the first batch is already running. With 3 files
        // finished the limit is still 3 requests, so a fourth request at that moment would mean
        // that the next batch began too early.
        const int batchesStarted = s.downloaded == 0 ? 1 : (s.downloaded + 2) / 3;
        QVERIFY2(s.mediaRequests <= std::min(7, 3 * batchesStarted),
                 qPrintable(u"%1 requests after %2 files"_s.arg(s.mediaRequests).arg(s.downloaded)));
    }
    const auto firstDone = std::find_if(seen.begin(), seen.end(), [](const Seen &s) { return s.downloaded == 1; });
    QVERIFY(firstDone != seen.end());
    // Once the first file is done the server must already have seen three requests. This rules out
    // downloads made one after another, which the upper limit above would let through.
    QCOMPARE(firstDone->mediaRequests, 3);
    QCOMPARE(vm.statusMessage(), u"Ready! 2 questions loaded."_s);

    // Media go without the session: the cookie and token stay with the backend client.
    for (const auto &request : requestsTo(*m_server, "/api/res/")) {
        QVERIFY(!request.hasHeader("Cookie"));
        QVERIFY(!request.hasHeader("X-CSRF-Token"));
    }
    // The counterpart of the loop above: the token was available and did go to the backend, so its
    // absence from the media requests is no accident of the set-up.
    QVERIFY(requestsTo(*m_server, kQuestions).front().hasHeader("X-CSRF-Token"));
}

void TestUserQuizViewModel::oneDownloadPerUrlAndOneFilePerUrl()
{
    // Five references but three URLs. "q/1.png" appears twice as it is and once as "/res/q/1.png".
    // The two clips share the name clip.mp3 in different folders, so a cache that named files by
    // the last part alone would let one overwrite the other.
    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "q/1.png"}));
    list.push_back(question({.id = 2, .file = "set1/clip.mp3", .choiceFiles = {"/res/q/1.png", "", "", ""}}));
    list.push_back(question({.id = 3, .file = "set2/clip.mp3", .choiceFiles = {"", "", "q/1.png", ""}}));
    answerMedia(*m_server, "/api/res/q/1.png", "picture");
    answerMedia(*m_server, "/api/res/set1/clip.mp3", "first clip");
    answerMedia(*m_server, "/api/res/set2/clip.mp3", "second clip");

    UserQuizViewModel vm;
    loadWith(vm, list);
    QCOMPARE(vm.totalMedia(), 3);
    const auto sent = requestsTo(*m_server, "/api/res/");
    QCOMPARE(int(sent.size()), 3);
    // The total of 3 could also come from a repeated picture and a missing clip, so the picture's
    // requests are counted by themselves.
    QCOMPARE(std::count_if(sent.begin(), sent.end(), [](const auto &r) { return r.path == "/api/res/q/1.png"; }), 1);

    const QString first = vm.localPath(u"set1/clip.mp3"_s);
    const QString second = vm.localPath(u"set2/clip.mp3"_s);
    QVERIFY(first != second);
    QCOMPARE(fileBytes(first), QByteArray("first clip"));
    QCOMPARE(fileBytes(second), QByteArray("second clip"));
    QCOMPARE(vm.localPath(u"/res/q/1.png"_s), vm.localPath(u"q/1.png"_s));
    // Local copies must all lie inside the cache folder, whatever folders the backend's path
    // names.
    for (const auto &[url, path] : vm.localFiles())
        QVERIFY2(path.startsWith(QuizMediaCache::folderPath() + u'/'), qPrintable(path));
}

void TestUserQuizViewModel::rawMediaNamesAreFetchedAndCached()
{
    // Backend paths as they are stored, unencoded: a space, '%', '#', '?' and non-ASCII.
    const std::string clip = "uploads/Listening 1 (A) 100% #2? \u00eb\ud55c.mp3";
    // A plus sign is a literal character in a URL path. It has to arrive as a plus and not turn
    // into a space, which this name also contains.
    const std::string picture = "q/choice A+B.png";
    Json list = Json::array();
    list.push_back(question({.id = 1, .type = "Listening", .file = clip, .choiceFiles = {picture, "", "", ""}}));
    // The test server hands routes the decoded path, so these are the names as sent.
    answerMedia(*m_server, "/api/res/" + clip, "the clip");
    answerMedia(*m_server, "/api/res/" + picture, "the picture");

    UserQuizViewModel vm;
    loadWith(vm, list);
    // Both names have to count as media and reach the server whole. A '#' or '?' sent unencoded
    // would end the path early, and the route set up for the full name would not match.
    QCOMPARE(vm.totalMedia(), 2);
    QCOMPARE(int(requestsTo(*m_server, "/api/res/").size()), 2);
    QCOMPARE(fileBytes(vm.localPath(QString::fromStdString(clip))), QByteArray("the clip"));
    QCOMPARE(fileBytes(vm.localPath(QString::fromStdString(picture))), QByteArray("the picture"));
}

void TestUserQuizViewModel::fileAlreadyCachedIsNotFetched()
{
    QuizMediaCache cache;
    // The folder has to be prepared before anything is stored in it. An empty optional means that
    // it worked.
    QCOMPARE(cache.prepare(), std::nullopt);
    // The cache names files by the full URL, so the entry has to be stored under the very URL the
    // view model will build for "old.png".
    const QString cachedUrl = m_server->url("/api/res/old.png");
    // No server route exists for this file. The text "from before" can therefore come from the
    // cache alone.
    cache.store(QuizMediaCache::pathFor(cachedUrl), "from before");
    // A link in the cache is not a download: it is fetched and replaced.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"target.bin"_s);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not ours");
    }
    const QString linkedUrl = m_server->url("/api/res/linked.png");
    // The link sits exactly where the download of linked.png would be kept, and it points to a
    // file outside the cache folder.
    QVERIFY(QFile::link(target, QuizMediaCache::pathFor(linkedUrl)));
    answerMedia(*m_server, "/api/res/linked.png", "fresh");

    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "old.png", .choiceFiles = {"linked.png", "", "", ""}}));
    UserQuizViewModel vm;
    loadWith(vm, list);
    QCOMPARE(vm.downloadedMedia(), 2);
    const auto sent = requestsTo(*m_server, "/api/res/");
    // One request for two files: the stored copy was used as it was, and the link was not taken
    // for a copy.
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent.front().path, std::string("/api/res/linked.png"));
    QCOMPARE(fileBytes(vm.localPath(u"old.png"_s)), QByteArray("from before"));
    QCOMPARE(fileBytes(vm.localPath(u"linked.png"_s)), QByteArray("fresh"));
    // The link itself was replaced. Had the download been written through it, the outside file
    // would now hold "fresh".
    QCOMPARE(fileBytes(target), QByteArray("not ours"));
}

void TestUserQuizViewModel::truncatedDownloadIsNotKept()
{
    LoopbackServer::Answer cut;
    cut.body = "only part";
    cut.contentType = "application/octet-stream";
    // The header promises 5000 bytes but the body has 9, so the transfer ends early even though
    // the status is 200.
    cut.headers = {{"Content-Length", "5000"}};
    m_server->answer("GET", "/api/res/big.mp4", cut);
    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "big.mp4"}));

    UserQuizViewModel vm;
    loadWith(vm, list);
    // An incomplete file is still counted as dealt with, so the load reaches ready. What shows the
    // failure is the missing local path and the missing file on disk.
    QCOMPARE(vm.downloadedMedia(), 1);
    QVERIFY(vm.localPath(u"big.mp4"_s).isEmpty());
    QVERIFY(!QFileInfo::exists(QuizMediaCache::pathFor(m_server->url("/api/res/big.mp4"))));

    // The next load asks again instead of trusting a partial file.
    answerMedia(*m_server, "/api/res/big.mp4", "all of it");
    vm.reset();
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    // Two requests in all, the cut one and the full one. A single request would mean that the
    // first attempt had left something the cache accepted.
    QCOMPARE(int(requestsTo(*m_server, "/api/res/big.mp4").size()), 2);
    QCOMPARE(fileBytes(vm.localPath(u"big.mp4"_s)), QByteArray("all of it"));
}

// Three ways in which a file can sit at the right path and still not be usable as a cached copy.
void TestUserQuizViewModel::damagedCachedFileIsFetchedAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short (a power cut before the disk caught up)") << u"short"_s;
    QTest::newRow("emptied") << u"empty"_s;
    QTest::newRow("the same bytes without their recorded length (an older version's file)") << u"unrecorded"_s;
}

void TestUserQuizViewModel::damagedCachedFileIsFetchedAgain()
{
    QFETCH(QString, damage);
    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "clip.mp3"}));
    answerMedia(*m_server, "/api/res/clip.mp3", "the whole clip");
    UserQuizViewModel vm;
    loadWith(vm, list);
    const QString path = vm.localPath(u"clip.mp3"_s);
    QCOMPARE(fileBytes(path), QByteArray("the whole clip"));

    if (damage == u"short"_s) {
        // The complete clip is 14 bytes long, so 5 leaves a file that opens and reads without an
        // error and is wrong only in its length.
        QVERIFY(QFile::resize(path, 5));
    } else if (damage == u"empty"_s) {
        QVERIFY(QFile::resize(path, 0));
    } else {
        // The file is removed and made anew instead of being overwritten, so nothing but the bytes
        // comes back. The content is right, yet the cache must not reuse it, as the second request
        // below shows.
        QVERIFY(QFile::remove(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("the whole clip"), qint64(14));
    }
    // Clears the session but leaves the files on disk, so the second load has to judge the damaged
    // file for itself.
    vm.reset();
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
    QCOMPARE(int(requestsTo(*m_server, "/api/res/clip.mp3").size()), 2);
    // The path follows from the URL, so the fresh download replaces the damaged file instead of
    // landing beside it.
    QCOMPARE(vm.localPath(u"clip.mp3"_s), path);
    QCOMPARE(fileBytes(path), QByteArray("the whole clip"));
}

void TestUserQuizViewModel::unwritableFolderStillLoads_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a file has taken the folder's name") << false;
    QTest::newRow("the folder is read-only") << true;
}

// Makes the cache folder unusable between two loads of one session and expects the quiz to load
// all the same, with the media simply not kept locally.
void TestUserQuizViewModel::unwritableFolderStillLoads()
{
    QFETCH(bool, readOnly);
    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "first.png"}));
    answerMedia(*m_server, "/api/res/first.png", "first");
    answerMedia(*m_server, "/api/res/second.png", "second");
    UserQuizViewModel vm;
    loadWith(vm, list);
    QVERIFY(!vm.localPath(u"first.png"_s).isEmpty());

    // The folder was prepared by the first load; the second finds it unusable.
    const QString folder = QuizMediaCache::folderPath();
    if (readOnly) {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Some users, such as root, can write despite the permission bits, and then the row would
        // prove nothing. A probe file finds this out. The permissions are put back by hand before
        // the skip because the guard that does so is set up further down.
        QFile probe(folder + u"/probe"_s);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
    } else {
        // The folder gives way to an ordinary file of the same name, so no path below it can be
        // created.
        QVERIFY(QDir(folder).removeRecursively());
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Runs on every way out from here on, including the early return of a failed check. Without it
    // the next row would start with the unusable folder.
    const auto restore = qScopeGuard([&] {
        if (readOnly)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        else
            QFile::remove(folder);
    });
    const QString secondPath = QuizMediaCache::pathFor(m_server->url("/api/res/second.png"));
    // Has to be announced before the load, and the test also fails if the warning doesn't come.
    // The pattern wants the URL's file name, the exact path and at least one character of a reason
    // after the colon. The path is escaped so that its dots and other special characters match
    // literally.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"media download failed for .*second\\.png.*Cannot write "_s
                                            + QRegularExpression::escape(secondPath) + u": \\S"_s));
    list = Json::array();
    list.push_back(question({.id = 2, .file = "second.png"}));
    // The same view model is used on purpose, since a new one would prepare the folder afresh. The
    // second list has a different file, so the copy kept by the first load cannot satisfy it.
    vm.reset();
    m_server->answerJson("GET", kQuestions, 200, page(list, 1, 10));
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
    // As with a refused or cut download, a file that could not be stored still counts as dealt
    // with.
    QCOMPARE(vm.downloadedMedia(), 1);
    // Nothing was fetched that could not be kept: the page plays the file from its URL.
    QVERIFY(vm.localPath(u"second.png"_s).isEmpty());
    QCOMPARE(int(requestsTo(*m_server, "/api/res/second.png").size()), 0);
}

// reset forgets the local paths but doesn't delete the files. The second load therefore finds
// a.png on disk, and the server sees one request over both loads.
void TestUserQuizViewModel::retryFindsTheFilesOfTheFirstLoad()
{
    Json list = Json::array();
    list.push_back(question({.id = 1, .file = "a.png"}));
    answerMedia(*m_server, "/api/res/a.png", "png");
    UserQuizViewModel vm;
    loadWith(vm, list);
    vm.reset();
    QCOMPARE(vm.localFiles().size(), 0);
    QCoro::waitFor(vm.loadQuizSet(kQuizSet));
    QCOMPARE(int(requestsTo(*m_server, "/api/res/").size()), 1);
    QCOMPARE(fileBytes(vm.localPath(u"a.png"_s)), QByteArray("png"));
}

// ---- Display order and the attempt ----

void TestUserQuizViewModel::displayNumbering()
{
    // Indexes 0 to 4 hold Reading, "LISTENING " with a trailing space, lower-case reading, Grammar
    // and Listening. Type names have to match without regard to case or surrounding spaces, and
    // Grammar belongs to neither group.
    Json list = Json::array();
    for (const auto &[id, type] : std::vector<std::pair<int, std::string>>{
             {10, "Reading"}, {11, "LISTENING "}, {12, "reading"}, {13, "Grammar"}, {14, "Listening"}})
        list.push_back(question({.id = id, .type = type}));
    UserQuizViewModel vm;
    loadWith(vm, list);

    QCOMPARE(vm.readingQuestions(), QList<int>({0, 2}));
    QCOMPARE(vm.listeningQuestions(), QList<int>({1, 4}));
    // Maps the number shown to the index in the loaded list. Reading comes first and takes 1 and 2
    // for indexes 0 and 2, then listening takes 3 and 4 for indexes 1 and 4. Index 3 gets no
    // number.
    const QMap<int, int> expected{{1, 0}, {2, 2}, {3, 1}, {4, 4}};
    QCOMPARE(vm.displayToIndex(), expected);
    QCOMPARE(vm.numberedCount(), 4);

    // The unnumbered question still counts in the attempt's size.
    startWith(vm);
    COMPARE_JSON(Json::parse(m_server->lastRequest().body), json(R"({"question_count": 5})"));
}

// The rows that don't start carry attempt id 0 as a filler, which startAttempt doesn't compare.
void TestUserQuizViewModel::startAttempt_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("started");
    QTest::addColumn<qint64>("attemptId");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("attempt id given") << 201 << uR"({"success": true, "data": {"attempt": {"id": 41}}})"_s << true
                                      << qint64(41) << QString();
    // 12.9 is cut to 12, not rounded to 13. The status is 200 here and 201 in the row above, and
    // both count as success.
    QTest::newRow("fractional id truncated") << 200 << uR"({"success": true, "data": {"attempt": {"id": 12.9}}})"_s
                                             << true << qint64(12) << QString();
    // A success flag isn't enough: without an id the answers could not be tied to an attempt, so
    // the start counts as failed.
    QTest::newRow("success without an id") << 200 << uR"({"success": true, "data": {"attempt": {}}})"_s << false
                                           << qint64(0) << u"Exception: Server did not return a valid attempt ID"_s;
    QTest::newRow("success without an attempt") << 200 << uR"({"success": true, "data": {}})"_s << false << qint64(0)
                                                << u"Exception: Server did not return a valid attempt ID"_s;
    QTest::newRow("refused with a message") << 401 << uR"({"message": "Log in to take this quiz"})"_s << false
                                            << qint64(0) << u"Exception: Log in to take this quiz"_s;
    QTest::newRow("failure without a message") << 200 << uR"({"success": false})"_s << false << qint64(0)
                                               << u"Exception: Failed to start quiz attempt"_s;
}

void TestUserQuizViewModel::startAttempt()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, started);
    QFETCH(qint64, attemptId);
    QFETCH(QString, expectedError);
    UserQuizViewModel vm;
    loadWith(vm, questions(2));
    // Set after the load, so the failing rows fail at the start request and not before it.
    m_server->answerJson("POST", kStart, status, body.toStdString());

    QCOMPARE(QCoro::waitFor(vm.startQuizAttempt(kQuizSet)), started);
    QCOMPARE(m_server->lastRequest().method, std::string("POST"));
    QCOMPARE(m_server->lastRequest().path, kStart);
    if (started) {
        QCOMPARE(vm.attemptId(), std::optional<qint64>(attemptId));
        QCOMPARE(vm.status(), QuizLoadStatus::inProgress);
        QCOMPARE(vm.statusMessage(), u"Quiz in progress"_s);
    } else {
        QCOMPARE(vm.attemptId(), std::nullopt);
        QCOMPARE(vm.status(), QuizLoadStatus::error);
        QCOMPARE(vm.errorMessage(), std::optional<QString>(expectedError));
        // The prefix differs from the "Error: " of a failed load, although both end in the same
        // error status.
        QCOMPARE(vm.statusMessage(), u"Failed to start quiz: "_s + expectedError);
    }
}

void TestUserQuizViewModel::submittedListKeepsFirstAnsweredOrder()
{
    UserQuizViewModel vm;
    Json list = Json::array();
    // Ids start at 101 so that they can't be mistaken for list indexes. selectAnswer takes the
    // index, while the submission must carry the id.
    for (int id : {101, 102, 103})
        list.push_back(question({.id = id}));
    loadWith(vm, list);
    startWith(vm, 55);
    // Index 2 is answered first, then index 0, then index 2 again. The second answer replaces B
    // with D but keeps the first place, so id 103 is sent before 101.
    vm.selectAnswer(2, u"B"_s);
    vm.recordTimeForQuestion(2, 12);
    vm.selectAnswer(0, u"C"_s);
    vm.selectAnswer(2, u"D"_s);
    // A later time replaces the earlier one: 3 seconds are sent, not 12 + 3 = 15.
    vm.recordTimeForQuestion(2, 3);
    vm.selectAnswer(9, u"A"_s); // outside the loaded questions: not sent
    m_server->answerJson("POST", kSubmit, 200, R"({"success": true, "data": {}})");

    QVERIFY(QCoro::waitFor(vm.submitQuiz(kQuizSet)).has_value());
    const auto sent = requestsTo(*m_server, kSubmit);
    QCOMPARE(int(sent.size()), 1);
    // Id 102 was left unanswered and doesn't appear at all. Id 101 was answered without a recorded
    // time and is sent with 0 seconds.
    COMPARE_JSON(Json::parse(sent.front().body), json(R"({"attempt_id": 55, "answers": [
        {"question_id": 103, "answer": "D", "time_spent_seconds": 3},
        {"question_id": 101, "answer": "C", "time_spent_seconds": 0}]})"));
    QCOMPARE(vm.status(), QuizLoadStatus::completed);
    QCOMPARE(vm.statusMessage(), u"Quiz completed!"_s);
    QVERIFY(vm.submissionRecorded());
}

// ---- Scoring ----

void TestUserQuizViewModel::percentage_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("expected");
    // 1 of 8 is exactly 12.5, which goes up to 13. Rounding to the nearest even number would give
    // 12.
    QTest::newRow("1 of 8 rounds half up") << 1 << 8 << 13;
    QTest::newRow("3 of 8 rounds half up") << 3 << 8 << 38;
    QTest::newRow("2 of 3") << 2 << 3 << 67;
    // On paper this is 14.5, which would go up to 15. In double arithmetic 29 / 200 times 100
    // comes to slightly less than 14.5, so the result is 14. Multiplying by 100 before dividing
    // would be exact and would change this value.
    QTest::newRow("29 of 200 falls just below the half") << 29 << 200 << 14;
    QTest::newRow("all right") << 5 << 5 << 100;
    // With no questions there is nothing to divide by, and the result is 0.
    QTest::newRow("no questions") << 0 << 0 << 0;
}

void TestUserQuizViewModel::percentage()
{
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(int, expected);
    QCOMPARE(UserQuizViewModel::percentage(correct, total), expected);
}

void TestUserQuizViewModel::localScore_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("correctLetters");
    QTest::addColumn<QStringList>("chosen"); // per question index, "" for unanswered
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");

    const QStringList fourReading{u"Reading"_s, u"Reading"_s, u"Reading"_s, u"Reading"_s};
    QTest::newRow("one right of four") << fourReading << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}
                                       << QStringList{u"A"_s, QString(), QString(), QString()} << 1 << 4 << 25;
    QTest::newRow("a lower-case stored letter matches its capital")
        << fourReading << QStringList{u"b"_s, u"B"_s, u"C"_s, u"D"_s}
        << QStringList{u"B"_s, u"B"_s, QString(), QString()} << 2 << 4 << 50;
    QTest::newRow("spaces around the stored letter are ignored")
        << fourReading << QStringList{u" C "_s, u"A"_s, u"A"_s, u"A"_s}
        << QStringList{u"C"_s, u"B"_s, QString(), QString()} << 1 << 4 << 25;
    // The first question is right and the listening one is wrong, with Grammar left out of the
    // total: 1 of 2 is 50 percent. Counting all three questions would give 33.
    QTest::newRow("a question of another type is not shown and not counted")
        << QStringList{u"Reading"_s, u"Grammar"_s, u"Listening"_s} << QStringList{u"A"_s, u"A"_s, u"A"_s}
        << QStringList{u"A"_s, QString(), u"B"_s} << 1 << 2 << 50;
    QTest::newRow("listening questions count like reading ones")
        << QStringList{u"Listening"_s, u"Listening"_s, u"Listening"_s}
        << QStringList{u"A"_s, u"B"_s, u"C"_s} << QStringList{u"A"_s, u"B"_s, QString()} << 2 << 3 << 67;
}

// The backend's reply to the submission holds no result, so the score that comes back has to be
// the one worked out locally from the stored letters.
void TestUserQuizViewModel::localScore()
{
    QFETCH(QStringList, types);
    QFETCH(QStringList, correctLetters);
    QFETCH(QStringList, chosen);
    QFETCH(int, score);
    QFETCH(int, total);
    QFETCH(int, percent);
    Json list = Json::array();
    for (int i = 0; i < types.size(); ++i)
        list.push_back(question({.id = i + 1, .type = types[i].toStdString(), .correct = correctLetters[i].toStdString()}));
    UserQuizViewModel vm;
    loadWith(vm, list);
    startWith(vm);
    // The attempt is opened with the number of all loaded questions, 3 in the Grammar row, while
    // the local score of that row counts 2.
    COMPARE_JSON(Json::parse(m_server->lastRequest().body)["question_count"], Json(types.size()));
    // An empty entry means that selectAnswer isn't called at all, which is how an unanswered
    // question arises in the view model.
    for (int i = 0; i < chosen.size(); ++i)
        if (!chosen[i].isEmpty())
            vm.selectAnswer(i, chosen[i]);
    m_server->answerJson("POST", kSubmit, 200, R"({"success": true})");

    const std::optional<Json> result = QCoro::waitFor(vm.submitQuiz(kQuizSet));
    QVERIFY(result.has_value());
    const Json expected{{"result", {{"score", score}, {"total_questions", total}, {"correct_answers", score}, {"percentage", percent}}}};
    COMPARE_JSON(*result, expected);
}

// Four ways for a submission to fail. The reasons are shown without the "Exception: " that load
// and start errors carry, and when a reply has no message its "error" field is used.
void TestUserQuizViewModel::failedSubmissionKeepsTheResultAndCanBeResent_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("expectedReason");

    QTest::newRow("refused with a message") << 409 << uR"({"message": "Attempt closed"})"_s << 0 << u"Attempt closed"_s;
    QTest::newRow("success false without a message") << 200 << uR"({"success": false})"_s << 0
                                                     << u"Failed to submit quiz"_s;
    QTest::newRow("server error") << 500 << uR"({"error": "boom"})"_s << 0 << u"boom"_s;
    // The reply would be a success, but it comes after 400 ms, and the test lowers the request
    // limit to 100 ms. The text gives that limit in seconds.
    QTest::newRow("time-out") << 200 << uR"({"success": true})"_s << 400
                              << u"The request timed out after 0.1 seconds"_s;
}

void TestUserQuizViewModel::failedSubmissionKeepsTheResultAndCanBeResent()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(int, delayMs);
    QFETCH(QString, expectedReason);
    Json list = Json::array();
    // The first question is answered correctly and the second not at all, so the local result is 1
    // of 2, or 50 percent.
    list.push_back(question({.id = 1, .file = "p.png", .correct = "B"}));
    list.push_back(question({.id = 2}));
    answerMedia(*m_server, "/api/res/p.png", "png");
    UserQuizViewModel vm;
    loadWith(vm, list);
    startWith(vm);
    vm.selectAnswer(0, u"B"_s);
    const QString media = vm.localPath(u"p.png"_s);
    QVERIFY(QFileInfo::exists(media));

    // Lowered after the load and the start, so the short limit applies to the submission and not
    // to the set-up.
    Timings::setForTesting(Timings{.request = 100ms});
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.body = body.toStdString();
    answer.delay = std::chrono::milliseconds(delayMs);
    m_server->answer("POST", kSubmit, answer);

    const std::optional<Json> result = QCoro::waitFor(vm.submitQuiz(kQuizSet));
    QVERIFY(result.has_value());
    COMPARE_JSON((*result)["result"]["score"], Json(1));
    COMPARE_JSON((*result)["result"]["percentage"], Json(50));
    QCOMPARE(vm.status(), QuizLoadStatus::completed);
    // A failed submission still ends the quiz as completed, with the local result at hand. This
    // flag and submissionError are what tell it apart from one the backend has accepted.
    QVERIFY(!vm.submissionRecorded());
    QCOMPARE(vm.submissionError(), expectedReason);
    // The session's media files are removed even though the submission failed. Sending again needs
    // the answers, not the files.
    QVERIFY(!QFileInfo::exists(media));

    // Sent again, the same answers go over the wire.
    Timings::setForTesting(Timings{});
    // The route now succeeds, so resendSubmission can report true and clear the stored error.
    m_server->answerJson("POST", kSubmit, 200, R"({"success": true, "data": {"result": {}}})");
    QVERIFY(QCoro::waitFor(vm.resendSubmission(kQuizSet)));
    QVERIFY(vm.submissionRecorded());
    QCOMPARE(vm.submissionError(), QString());
    const auto sent = requestsTo(*m_server, kSubmit);
    QCOMPARE(int(sent.size()), 2);
    // Compared as raw text: the second request must repeat the first one in its attempt id, its
    // answers and its times.
    QCOMPARE(sent[1].body, sent[0].body);
    // Once recorded there is nothing more to send.
    QVERIFY(QCoro::waitFor(vm.resendSubmission(kQuizSet)));
    QCOMPARE(int(requestsTo(*m_server, kSubmit).size()), 2);
}

void TestUserQuizViewModel::quizIsSubmittedOnce()
{
    UserQuizViewModel vm;
    loadWith(vm, questions(2));
    startWith(vm);
    vm.selectAnswer(0, u"A"_s);
    LoopbackServer::Answer slow;
    slow.body = R"({"success": true})";
    // Keeps the first submission open while the second call is made.
    slow.delay = 200ms;
    m_server->answer("POST", kSubmit, slow);

    // The learner's button and the time-up at the same moment.
    auto byButton = vm.submitQuiz(kQuizSet);
    auto byTimeUp = vm.submitQuiz(kQuizSet);
    const std::optional<Json> first = QCoro::waitFor(byButton);
    const std::optional<Json> second = QCoro::waitFor(byTimeUp);
    QVERIFY(first.has_value());
    QVERIFY(second.has_value());
    COMPARE_JSON(*second, *first);
    QCOMPARE(int(requestsTo(*m_server, kSubmit).size()), 1);
    // And later calls too.
    const std::optional<Json> third = QCoro::waitFor(vm.submitQuiz(kQuizSet));
    QVERIFY(third.has_value());
    COMPARE_JSON(*third, *first);
    QCOMPARE(int(requestsTo(*m_server, kSubmit).size()), 1);
}

void TestUserQuizViewModel::viewModelGoneWhileASecondSubmitWaits()
{
    // Held by pointer so that the test can destroy it while both submissions are open.
    auto vm = std::make_unique<UserQuizViewModel>();
    loadWith(*vm, questions(2));
    startWith(*vm);
    vm->selectAnswer(0, u"A"_s);
    LoopbackServer::Answer slow;
    slow.body = R"({"success": true})";
    slow.delay = 300ms;
    m_server->answer("POST", kSubmit, slow);
    auto byButton = vm->submitQuiz(kQuizSet);
    auto byTimeUp = vm->submitQuiz(kQuizSet);
    // Makes sure that the request has reached the server, so the view model is destroyed while an
    // answer is really pending.
    QTRY_COMPARE(int(requestsTo(*m_server, kSubmit).size()), 1);

    // The quiz page went with its view model: the submit waiting for the running one ends
    // there and then, with nothing, and the running one when its answer comes.
    vm.reset();
    // Checked before any waitFor, which would run the event loop and could hide a task that
    // finishes late.
    QVERIFY(byTimeUp.isReady());
    QVERIFY(!QCoro::waitFor(byTimeUp).has_value());
    QVERIFY(!QCoro::waitFor(byButton).has_value());
    // The waiting call must not start a submission of its own once the one it waited for has gone.
    QCOMPARE(int(requestsTo(*m_server, kSubmit).size()), 1);
}

void TestUserQuizViewModel::cleanUpRemovesOnlyThisSessionsFiles()
{
    QuizMediaCache earlier;
    QCOMPARE(earlier.prepare(), std::nullopt);
    const QString keptPath = QuizMediaCache::pathFor(m_server->url("/api/res/kept.png"));
    // Stored by another cache object before the session begins, so the session will use the file
    // without having downloaded it.
    earlier.store(keptPath, "an earlier quiz's copy");
    answerMedia(*m_server, "/api/res/new.png", "new");
    Json list = Json::array();
    // One file is already on disk and the other has to be fetched. The submission must delete the
    // second and leave the first, since other quizzes may still use it.
    list.push_back(question({.id = 1, .file = "kept.png", .choiceFiles = {"new.png", "", "", ""}}));

    UserQuizViewModel vm;
    loadWith(vm, list);
    const QString newPath = vm.localPath(u"new.png"_s);
    QVERIFY(QFileInfo::exists(newPath));
    startWith(vm);
    m_server->answerJson("POST", kSubmit, 200, R"({"success": true})");
    QVERIFY(QCoro::waitFor(vm.submitQuiz(kQuizSet)).has_value());
    QVERIFY(!QFileInfo::exists(newPath));
    QVERIFY(QFileInfo::exists(keptPath));
}

// ---- Disposal ----

void TestUserQuizViewModel::disposalDuringQuestionsStopsEverything()
{
    LoopbackServer::Answer slow;
    // A total of 30 at 10 a page means that two more requests would follow if the load went on
    // after disposal.
    slow.body = page(questions(10), 30, 10);
    slow.delay = 300ms;
    m_server->answer("GET", kQuestions, slow);

    UserQuizViewModel vm;
    auto load = vm.loadQuizSet(kQuizSet);
    QTRY_COMPARE(int(m_server->requestCount()), 1);
    int notifications = 0;
    // Connected once the load is running, so the changes from its start aren't counted and a
    // single notification after dispose fails the test.
    connect(&vm, &UserQuizViewModel::changed, this, [&] { ++notifications; });
    vm.dispose();
    // The load coroutine has to come to an end after disposal. If it stayed suspended, this wait
    // would not return.
    QCoro::waitFor(load);
    waitPast(slow.delay); // time for the late answer and a request that must not follow

    QCOMPARE(int(m_server->requestCount()), 1);
    QCOMPARE(notifications, 0);
    // The status stays where it was when the session was disposed. It becomes neither ready nor
    // error, and the late page adds nothing.
    QCOMPARE(vm.status(), QuizLoadStatus::fetchingQuestions);
    QCOMPARE(vm.pagesLoaded(), 0);
    QCOMPARE(vm.questionCount(), 0);
}

void TestUserQuizViewModel::disposalDuringMediaStopsLaterBatches()
{
    Json list = Json::array();
    // Five files make a batch of 3 and a batch of 2, so a fourth request would show that the
    // second batch had started.
    list.push_back(question({.id = 1, .file = "d/1.png", .choiceFiles = {"d/2.png", "d/3.png", "d/4.png", "d/5.png"}}));
    for (int i = 1; i <= 5; ++i)
        answerMedia(*m_server, "/api/res/d/" + std::to_string(i) + ".png", "x", 250ms);
    m_server->answerJson("GET", kQuestions, 200, page(list, 1, 10));

    UserQuizViewModel vm;
    // loadWith can't be used here, because it waits for the load to finish and expects it to be
    // ready.
    auto load = vm.loadQuizSet(kQuizSet);
    QTRY_COMPARE(int(requestsTo(*m_server, "/api/res/").size()), 3);
    vm.dispose();
    QCoro::waitFor(load);
    waitPast(250ms); // time for the late media and a batch that must not follow
    QCOMPARE(int(requestsTo(*m_server, "/api/res/").size()), 3);
    QCOMPARE(vm.status(), QuizLoadStatus::downloadingMedia);
    // The three files of the running batch are neither counted nor listed, even though their
    // answers arrive later.
    QCOMPARE(vm.downloadedMedia(), 0);
    QCOMPARE(vm.localFiles().size(), 0);
}

// Goes one step further than disposal: the object itself is gone while its load coroutine is
// suspended, so nothing that resumes may touch its members. The task is held outside the view
// model and must still finish.
void TestUserQuizViewModel::deletionDuringLoadIsSafe()
{
    Json list = Json::array();
    // Four files, so one is left for a second batch that must not start after the deletion.
    list.push_back(question({.id = 1, .file = "e/1.png", .choiceFiles = {"e/2.png", "e/3.png", "e/4.png", ""}}));
    for (int i = 1; i <= 4; ++i)
        answerMedia(*m_server, "/api/res/e/" + std::to_string(i) + ".png", "x", 200ms);
    m_server->answerJson("GET", kQuestions, 200, page(list, 1, 10));

    auto *vm = new UserQuizViewModel;
    auto load = vm->loadQuizSet(kQuizSet);
    QTRY_COMPARE(int(requestsTo(*m_server, "/api/res/").size()), 3);
    delete vm;
    QCoro::waitFor(load);
    waitPast(200ms); // time for the late media and a batch that must not follow
    QCOMPARE(int(requestsTo(*m_server, "/api/res/").size()), 3);
}

// After dispose every change is ignored without a signal, and what was there before stays
// readable.
void TestUserQuizViewModel::disposedSessionIgnoresChanges()
{
    UserQuizViewModel vm;
    loadWith(vm, questions(2));
    vm.selectAnswer(0, u"A"_s);
    // The spy is attached after the first answer, whose own change signal would otherwise be
    // counted.
    QSignalSpy changes(&vm, &UserQuizViewModel::changed);
    vm.dispose();
    vm.selectAnswer(0, u"B"_s);
    vm.selectAnswer(1, u"C"_s);
    vm.markAttended(1);
    vm.recordTimeForQuestion(0, 9);
    vm.reset();
    QCOMPARE(changes.count(), 0);
    // Still the one answer from before the disposal: A was not replaced by B, and index 1 was not
    // added.
    QCOMPARE(vm.answers(), (QList<std::pair<int, QString>>{{0, u"A"_s}}));
    QVERIFY(!vm.isAttended(1));
    QCOMPARE(vm.timeSpentOn(0), std::nullopt);
    // reset would have put the status back to idle, so ready shows that it too was ignored.
    QCOMPARE(vm.status(), QuizLoadStatus::ready);
    QVERIFY(!QCoro::waitFor(vm.startQuizAttempt(kQuizSet)));
    QVERIFY(!QCoro::waitFor(vm.submitQuiz(kQuizSet)).has_value());
    // This prefix fits the start and the submit route but not the questions route, so the requests
    // of the load don't get in the way.
    QVERIFY(requestsTo(*m_server, "/api/quiz-sets/7/s").empty());
}

// ---- Media locations ----

void TestUserQuizViewModel::mediaUrls_data()
{
    QTest::addColumn<QString>("path");
    // Qt Test calls a _data slot before init, when this test's server doesn't exist yet. Its
    // address is therefore left as a placeholder, which mediaUrls fills in at run time.
    QTest::addColumn<QString>("expected"); // "{api}" stands for {base}/api
    // An empty path stays empty and doesn't become the address of the res folder.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("absolute https unchanged") << u"https://cdn.example/x/1.png"_s << u"https://cdn.example/x/1.png"_s;
    // The test is for the letters "http" at the start, not for a full scheme, so this name is
    // passed through although it isn't a web address.
    QTest::newRow("anything starting with http unchanged") << u"httpfoo/1.png"_s << u"httpfoo/1.png"_s;
    QTest::newRow("leading slash and res") << u"/res/q/1.png"_s << u"{api}/res/q/1.png"_s;
    QTest::newRow("res without slash") << u"res/q/1.png"_s << u"{api}/res/q/1.png"_s;
    QTest::newRow("bare path goes under res") << u"q/1.png"_s << u"{api}/res/q/1.png"_s;
    // "//q//1.png" splits into empty parts, q and 1.png. The empty parts go, and res is put in
    // front because the first part left isn't res.
    QTest::newRow("empty segments are dropped") << u"//q//1.png"_s << u"{api}/res/q/1.png"_s;
}

void TestUserQuizViewModel::mediaUrls()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    UserQuizViewModel vm;
    // replace changes the string it is called on, so it works on a copy.
    QCOMPARE(vm.buildMediaUrl(path), QString(expected).replace(u"{api}"_s, AppUrl::api()));
    // Nothing has been loaded, so no path has a local file yet, not even the empty one.
    QVERIFY(vm.localPath(path).isEmpty());
}

namespace {
// Global because the message handler is a plain function pointer, and a lambda converts to one
// only if it captures nothing.
QStringList g_debugCategories;
} // namespace

// Loads the same quiz twice, first with the default logging rules and then with the debug
// categories switched on. The second load shows that the handler would have caught messages had
// there been any in the first.
void TestUserQuizViewModel::requestLogsAreOffUnlessSwitchedOn()
{
    g_debugCategories.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &) {
        // The category can be null, so it is checked before its prefix is compared. Debug messages
        // from Qt itself fall outside the prefix and are left out.
        if (type == QtDebugMsg && context.category && QByteArrayView(context.category).startsWith("ovik."))
            g_debugCategories.append(QString::fromLatin1(context.category));
    });
    const Json list = json(R"([{"id": 1, "question": "One"}])");
    {
        UserQuizViewModel vm;
        loadWith(vm, list);
    }
    // A copy is taken here because the second load adds to the same list.
    const QStringList byDefault = g_debugCategories;
    // The usual Qt logging rules switch them on.
    QLoggingCategory::setFilterRules(u"ovik.*.debug=true"_s);
    {
        UserQuizViewModel vm;
        loadWith(vm, list);
    }
    // Rules and handler are put back before the checks, since a failed check returns at once and
    // would leave both in place for whatever runs next.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QVERIFY2(byDefault.isEmpty(), qPrintable(byDefault.join(u", "_s)));
    QVERIFY(!g_debugCategories.isEmpty());
}

// The Q_OBJECT class is defined in this .cpp and not in a header, so the code moc generates for it
// has to be included after the class, as the last line does.
OVIK_TEST_GUILESS_MAIN(TestUserQuizViewModel)
#include "tst_user_quiz_view_model.moc"
