/*
 * Runs the view model behind the quiz question list and editor against an HTTP server on the
 * loopback address and checks what it keeps, sends and reports. Before every test a new server and
 * environment are set up. A network test registers canned answers by method and path, awaits a
 * call with a TestScreen's context, then compares the model's state, the recorded requests and the
 * banners. An answer registered later for the same method and path replaces the earlier one, so
 * the order of registering and awaiting decides which page a fetch receives. The helpers at the
 * top build the JSON and flatten requests, banners and ids into lists that compare in one step.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// kList spells out the same id as kQuizSet. Change both together, since answers are registered
// under kList while the view model builds its path from the id it is given.
constexpr qint64 kQuizSet = 7;
const std::string kList = "/api/quiz-sets/7/questions";

// Builds a question as the backend lists it. With no text given, the id makes up the wording, so
// question(3) reads "Question 3". All four choices have text and a null file, so a test that needs
// a stored file overwrites that key.
Json question(qint64 id, const std::string &text = "")
{
    return Json{{"id", id},
                {"question", text.empty() ? "Question " + std::to_string(id) : text},
                {"question_type", "Reading"},
                {"choice_A", {{"text", "가"}, {"file", nullptr}}},
                {"choice_B", {{"text", "나"}, {"file", nullptr}}},
                {"choice_C", {{"text", "다"}, {"file", nullptr}}},
                {"choice_D", {{"text", "라"}, {"file", nullptr}}},
                {"correct_answer", "A"}};
}

// Ids run from first without gaps: questions(9, 4) gives 9, 10, 11 and 12. A count of 0 gives an
// empty array and not null.
Json questions(qint64 first, int count)
{
    Json list = Json::array();
    for (qint64 id = first; id < first + count; ++id)
        list.push_back(question(id));
    return list;
}

// Wraps a list in the backend's success envelope. total and perPage are optional JSON values and
// not ints, so a test can leave a key out with nullopt or send a value of the wrong type, such as
// a total given as text or as a real number.
std::string page(const Json &list, std::optional<Json> total, std::optional<Json> perPage = 8)
{
    Json data{{"questions", list}};
    if (total)
        data["total"] = *total;
    if (perPage)
        data["per_page"] = *perPage;
    return Json{{"success", true}, {"message", "Questions retrieved successfully"}, {"data", data}}.dump();
}

// Puts the kind in front of each message, so one comparison checks the wording, the order, the
// number of banners and whether each reported success. Every kind other than Success is shown as
// an error.
QStringList bannerTexts(const TestScreen &screen)
{
    QStringList texts;
    for (const BannerHost::Banner &banner : screen.banners->banners())
        texts.append((banner.kind == BannerHost::Kind::Success ? u"ok: "_s : u"error: "_s) + banner.message);
    return texts;
}

// Keeps the order of the model, so comparing the result also catches questions that were
// reordered, repeated or left over from an earlier list.
QList<qint64> ids(const NewQuizSetQuestionsViewModel &vm)
{
    QList<qint64> list;
    for (const QuizQuestionModel &q : vm.questions())
        list.append(q.id);
    return list;
}

// Filters by method because a successful save is followed by a GET that reloads the list, which
// makes lastRequest() the wrong one to inspect. The result holds copies. Calling front() on an
// empty result is undefined, so callers first check that the save went through or that the count
// is right.
std::vector<LoopbackServer::Request> requestsWith(const LoopbackServer &server, const std::string &method)
{
    std::vector<LoopbackServer::Request> found;
    for (const auto &request : server.requests())
        if (request.method == method)
            found.push_back(request);
    return found;
}

// "name" or "name|filename|type|content" of each part, in order.
QStringList partsOf(const LoopbackServer::Request &request)
{
    // A part without a filename comes out as name=content, and one with a filename shows the size
    // of its content instead of the bytes. An image of 8 bytes thus reads
    // question_file|qfile_1.jpg|image/jpeg|8, which keeps binary data out of the compared lists.
    QStringList parts;
    for (const auto &part : request.parts) {
        QString line = QString::fromStdString(part.name);
        if (!part.filename.empty())
            line += u'|' + QString::fromStdString(part.filename) + u'|' + QString::fromStdString(part.contentType)
                + u'|' + QString::number(part.content.size());
        else
            line += u'=' + QString::fromStdString(part.content);
        parts.append(line);
    }
    return parts;
}

// A question the editor will accept, entered as the dialog would.
void fillValidQuestion(NewQuizSetQuestionsViewModel &vm)
{
    // Tests that expect a refusal start from these entries and spoil one of them, so the message
    // they get can come only from that entry.
    vm.setQuestionText(u"Which sign?"_s);
    vm.setCorrectAnswer(u"A"_s);
    vm.setQuestionType(u"Reading"_s);
    // Adds i to the code point of the first Hangul syllable, which gives 가, 각, 갂 and 갃 for choices
    // A to D. The expected upload parts further down list exactly these four.
    for (int i = 0; i < 4; ++i)
        vm.setChoiceText(i, QString(QChar(u'가' + i)));
}

// Returns an empty string if the image could not be saved, which the caller has to check. QImage
// picks the format from the suffix of the name, so photo.png becomes a real PNG. The file lives
// only as long as the QTemporaryDir passed in.
QString writeImage(const QTemporaryDir &dir, const QString &name)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// Opening with WriteOnly truncates, so a second call with the same name replaces the content; one
// test uses this to change a file after it was picked. The data reaches the disk when file is
// destroyed on return. An empty string means the file could not be opened.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

} // namespace

// Qt Test runs every private slot as a test, apart from the special names initTestCase, init and
// cleanup and those ending in _data. A slot called x_data fills the table for x, which then runs
// once for each row, with init and cleanup around every row.
class TestNewQuizSetQuestionsViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmpty();
    void paging_data();
    void paging();
    void nextPageAppendsAndStopsAtTheLastPage();
    void listFailures_data();
    void listFailures();
    void nextPageFailureKeepsThePage();
    void pageThatBringsNothingNewEndsPaging();
    void deleteReloadsPageOneOnSuccessOnly();
    void answerOfAnotherQuizSetIsDropped();
    void nextPageOverlappedByReloadIsDropped();

    void validation_data();
    void validation();
    void newQuestionWithMedia();
    void newQuestionWithoutMedia();
    void editSendsOnlyWhatChanged();
    void trimmedTextKeepsItsFormatting();
    void uploadAnswers_data();
    void uploadAnswers();
    void uploadGivesUpAfterItsLimit();
    void timedOutUploadIsCancelled();
    void unreachableBackendOnSave();

    void pickedPictureIsCompressedIntoOurOwnCopy();
    void pickedAudioAndVideoTypes_data();
    void pickedAudioAndVideoTypes();
    void pickedAudioStreamsFromItsFile();
    void failedOrCancelledPickKeepsTheAttachment();
    void setFieldsLoadsAStoredQuestion();

private:
    std::unique_ptr<LoopbackServer> m_server;
    // Declared after m_server, so it is also destroyed first if cleanup did not run. The
    // environment was set up with the server's origin and should not outlive it.
    std::optional<TestEnvironment> m_env;
};

void TestNewQuizSetQuestionsViewModel::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so a run neither reads nor overwrites the
    // settings and data of the user who starts it.
    QStandardPaths::setTestModeEnabled(true);
}

void TestNewQuizSetQuestionsViewModel::init()
{
    // The server has to exist first, because the environment is built from its origin. A new pair
    // for each test also drops registered answers, recorded requests and any base address that the
    // previous test had redirected.
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    // These values reappear in the requests: the session one as the Cookie header and the csrf one
    // as X-CSRF-Token. The paging, upload and delete tests compare against them.
    m_env->secrets().values = {{u"session"_s, u"s3ss10n"_s}, {u"csrf"_s, u"t0ken"_s}};
}

void TestNewQuizSetQuestionsViewModel::cleanup()
{
    // Taken down in the reverse order of init.
    m_env.reset();
    m_server.reset();
}

void TestNewQuizSetQuestionsViewModel::startsEmpty()
{
    const NewQuizSetQuestionsViewModel vm;
    QVERIFY(!vm.isLoading());
    QVERIFY(!vm.isFetchingMore());
    QCOMPARE(vm.currentPage(), 1);
    // The last page starts at 1 and not 0, so a model that has loaded nothing has no more pages to
    // ask for.
    QCOMPARE(vm.lastPage(), 1);
    QCOMPARE(vm.totalQuestions(), 0);
    QVERIFY(vm.questions().isEmpty());
    QVERIFY(vm.questionFormatting().isEmpty());
    QVERIFY(vm.optionalFormatting().isEmpty());
    // Choice entries are optionals. Unset is different from an empty string here, and a new editor
    // must have them unset.
    for (const QuizChoiceInput &choice : vm.choices())
        QVERIFY(!choice.text && !choice.bytes && !choice.existingPath);
    QVERIFY(!vm.questionText() && !vm.correctAnswer() && !vm.questionFileBytes());
}

void TestNewQuizSetQuestionsViewModel::paging_data()
{
    // Each row gives what the backend sends and the page count expected from it, which is the
    // total divided by the page size, rounded up and at least 1. Nine questions at 8 a page make 2
    // pages, and 20 make 3.
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("total"); // "" leaves the key out
    QTest::addColumn<QByteArray>("perPage");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<int>("expectedTotal");
    QTest::newRow("total 0") << 0 << "0"_ba << "8"_ba << 1 << 0;
    // The default argument of page() would not do here, as total has none: an empty cell becomes
    // nullopt in paging(), and the key is then missing from the answer. The total stays 0 although
    // three questions are listed.
    QTest::newRow("no total on the first load") << 3 << ""_ba << "8"_ba << 1 << 0;
    QTest::newRow("8 of 8: one page") << 8 << "8"_ba << "8"_ba << 1 << 8;
    QTest::newRow("9 of 8: two pages") << 8 << "9"_ba << "8"_ba << 2 << 9;
    QTest::newRow("20 without per_page: eight a page") << 8 << "20"_ba << ""_ba << 3 << 20;
    // A page size of 0 must not be divided by. The total of 50 is still taken over, but it counts
    // as a single page.
    QTest::newRow("per_page 0: one page") << 8 << "50"_ba << "0"_ba << 1 << 50;
    // Truncating gives 16 and two full pages. Rounding to 17 would give a third page, so the
    // expected 2 tells the two apart.
    QTest::newRow("real total truncated") << 8 << "16.9"_ba << "8"_ba << 2 << 16;
    // A total that is not a number is ignored, which leaves the last page at 1 and the total at 0
    // as in a new model, while the two questions of the same answer are still listed.
    QTest::newRow("total as text: pagination kept, questions read") << 2 << R"("20")"_ba << "8"_ba << 1 << 0;
}

void TestNewQuizSetQuestionsViewModel::paging()
{
    QFETCH(int, count);
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, perPage);
    QFETCH(int, lastPage);
    QFETCH(int, expectedTotal);
    m_server->answerJson("GET", kList, 200,
                         page(questions(1, count), total.isEmpty() ? std::nullopt : std::optional(json(total)),
                              perPage.isEmpty() ? std::nullopt : std::optional(json(perPage))));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    // Created after the model and before the fetch, so it counts only the signals of this one
    // load.
    QSignalSpy changed(&vm, &NewQuizSetQuestionsViewModel::changed);
    await(vm.fetchQuestions(screen.context(), kQuizSet));

    QCOMPARE(vm.lastPage(), lastPage);
    QCOMPARE(vm.totalQuestions(), expectedTotal);
    QCOMPARE(int(vm.questions().size()), count);
    QCOMPARE(vm.hasMorePages(), lastPage > 1);
    // A load that succeeds announces itself exactly twice. More signals would make views refresh
    // without need, and fewer would leave them unaware of a change of state.
    QCOMPARE(changed.count(), 2);
    QVERIFY(!vm.isLoading());
    QVERIFY(bannerTexts(screen).isEmpty());
    const auto request = m_server->lastRequest();
    QCOMPARE(request.queryValue("page"), "1");
    // The request asks for 8 a page whatever per_page the backend answered with; the value in the
    // answer only affects the page count.
    QCOMPARE(request.queryValue("per_page"), "8");
    QCOMPARE(request.header("Cookie"), "OVIK_SESSION=s3ss10n");
    QCOMPARE(request.header("X-CSRF-Token"), "t0ken");
    // The list model that QML reads holds the same.
    QCOMPARE(vm.questionList()->count(), count);
    QCOMPARE(vm.questionList()->lastPage(), lastPage);
}

void TestNewQuizSetQuestionsViewModel::nextPageAppendsAndStopsAtTheLastPage()
{
    // Twelve questions at 8 a page make two pages, so the second one brings only ids 9 to 12.
    m_server->answerJson("GET", kList, 200, page(questions(1, 8), 12));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    m_server->answerJson("GET", kList, 200, page(questions(9, 4), 12));
    await(vm.fetchNextPage(screen.context(), kQuizSet));
    QCOMPARE(m_server->lastRequest().queryValue("page"), "2");
    QCOMPARE(vm.currentPage(), 2);
    QCOMPARE(ids(vm).size(), 12);
    QCOMPARE(ids(vm).last(), 12);
    QVERIFY(!vm.hasMorePages());

    // On the last page nothing is asked and nobody is told.
    QSignalSpy changed(&vm, &NewQuizSetQuestionsViewModel::changed);
    // Taken just before the extra call, so the comparison shows that no request left at all, and
    // not merely that its answer was ignored.
    const size_t sent = m_server->requestCount();
    await(vm.fetchNextPage(screen.context(), kQuizSet));
    QCOMPARE(m_server->requestCount(), sent);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(vm.questionList()->count(), 12);
}

void TestNewQuizSetQuestionsViewModel::listFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("banners");
    // The message of the backend is shown as it is. Without one, as in the next row, the model
    // falls back to a general text, and success being false counts as a failure even with status
    // 200.
    QTest::newRow("refused with a message") << 403 << R"({"success":false,"message":"Admins only"})"_ba
                                            << QStringList{u"error: Admins only"_s};
    QTest::newRow("refused without a message") << 200 << R"({"success":false})"_ba
                                               << QStringList{u"error: Operation failed"_s};
    // The second entry has no id. One unreadable question discards the whole page, including
    // question 1, which was fine, and no banner is raised.
    QTest::newRow("one bad question empties the page, silently")
        << 200 << QByteArray::fromStdString(page(Json::array({question(1), Json{{"question", "no id"}}}), 2))
        << QStringList{};
    QTest::newRow("questions as an object give none")
        << 200 << R"({"success":true,"data":{"questions":{"1":{"id":1}},"total":1}})"_ba << QStringList{};
}

void TestNewQuizSetQuestionsViewModel::listFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, banners);
    m_server->answerJson("GET", kList, status, body.toStdString());
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    QVERIFY(vm.questions().isEmpty());
    QCOMPARE(bannerTexts(screen), banners);
    // The loading flag has to be cleared on the failing paths too, or the page would show a
    // spinner for good.
    QVERIFY(!vm.isLoading());
}

void TestNewQuizSetQuestionsViewModel::nextPageFailureKeepsThePage()
{
    // Twenty questions make three pages, so there is still a page to ask for after page 2 has
    // arrived. The network failure at the end depends on that, since a model on its last page
    // sends nothing.
    m_server->answerJson("GET", kList, 200, page(questions(1, 8), 20));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    m_server->answerJson("GET", kList, 500, R"({"success":false,"message":"Database busy"})");
    await(vm.fetchNextPage(screen.context(), kQuizSet));
    // The page number advances only once a page has been added. Had it moved to 2 on the failure,
    // the next attempt would ask for page 3 and questions 9 to 16 would be skipped.
    QCOMPARE(vm.currentPage(), 1);
    QCOMPARE(ids(vm).size(), 8);
    QCOMPARE(bannerTexts(screen), QStringList{u"error: Database busy"_s});
    // The next attempt asks for the same page again.
    m_server->answerJson("GET", kList, 200, page(questions(9, 8), 20));
    await(vm.fetchNextPage(screen.context(), kQuizSet));
    QCOMPARE(m_server->lastRequest().queryValue("page"), "2");
    QCOMPARE(vm.currentPage(), 2);

    // A network failure says so, with its prefix.
    AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort()));
    await(vm.fetchNextPage(screen.context(), kQuizSet));
    // Only the failure to connect carries the prefix. The refusal above was shown in the backend's
    // own words.
    QCOMPARE(bannerTexts(screen).last(), u"error: Error loading more questions: No internet Connection"_s);
    QCOMPARE(vm.currentPage(), 2);
    QVERIFY(!vm.isFetchingMore());
}

void TestNewQuizSetQuestionsViewModel::pageThatBringsNothingNewEndsPaging()
{
    m_server->answerJson("GET", kList, 200, page(questions(1, 8), 20));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    QVERIFY(vm.hasMorePages());

    // The backend answers page 2 with the questions of page 1: nothing is added, and the
    // list asks no further however often the page is scrolled to its end.
    for (int i = 0; i < 3; ++i)
        await(vm.fetchNextPage(screen.context(), kQuizSet));
    // One request for the first load and one for page 2. The second and third rounds of the loop
    // send nothing, because the repeated page has already ended paging.
    QCOMPARE(m_server->requestCount(), size_t(2));
    QCOMPARE(ids(vm), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The total of 20 still promises three pages, yet hasMorePages() is false. It therefore
    // depends on more than comparing currentPage() with lastPage().
    QCOMPARE(vm.currentPage(), 1);
    QVERIFY(!vm.hasMorePages());
    QVERIFY(bannerTexts(screen).isEmpty());

    // Opening the quiz set again pages anew.
    m_server->answerJson("GET", kList, 200, page(questions(1, 8), 20));
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    QVERIFY(vm.hasMorePages());
}

void TestNewQuizSetQuestionsViewModel::deleteReloadsPageOneOnSuccessOnly()
{
    m_server->answerJson("GET", kList, 200, page(questions(1, 8), 20));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    m_server->answerJson("GET", kList, 200, page(questions(9, 8), 20));
    await(vm.fetchNextPage(screen.context(), kQuizSet));
    QCOMPARE(vm.currentPage(), 2);
    // Index 9 is the question with id 10, which came with page 2. It is copied because the reload
    // after a delete replaces the list it comes from.
    const QuizQuestionModel target = vm.questions().at(9);

    m_server->answerJson("DELETE", kList + "/2", 404, R"({"success":false,"message":"Question not found"})");
    // Index 1 is question 2, matching the path registered above. The backend refuses this one.
    const QuizQuestionModel missing = vm.questions().at(1);
    m_server->clearRequests();
    await(vm.deleteQuestion(screen.context(), missing, kQuizSet));
    QCOMPARE(bannerTexts(screen), QStringList{u"error: Question not found"_s});
    // Just the DELETE itself. A refused delete must not reload, as that would throw the user back
    // from page 2 to page 1.
    QCOMPARE(m_server->requestCount(), size_t(1));
    QCOMPARE(vm.currentPage(), 2);

    m_server->answerJson("DELETE", kList + "/" + std::to_string(target.id), 200,
                         R"({"success":true,"message":"Question deleted successfully"})");
    m_server->clearRequests();
    await(vm.deleteQuestion(screen.context(), target, kQuizSet));
    const auto sent = m_server->requests();
    // The DELETE comes first and the reload second. The other way round, the reloaded page could
    // still contain the deleted question.
    QCOMPARE(sent.size(), size_t(2));
    QCOMPARE(sent.at(0).method, "DELETE");
    QCOMPARE(sent.at(0).path, kList + "/" + std::to_string(target.id));
    QCOMPARE(sent.at(0).header("X-CSRF-Token"), "t0ken");
    QCOMPARE(sent.at(1).queryValue("page"), "1");
    QCOMPARE(bannerTexts(screen).last(), u"ok: Question deleted successfully"_s);
    // Back to page 1 only.
    QCOMPARE(vm.currentPage(), 1);
    // Eight and not sixteen: the reload replaces both pages that were loaded before.
    QCOMPARE(ids(vm).size(), 8);
}

void TestNewQuizSetQuestionsViewModel::answerOfAnotherQuizSetIsDropped()
{
    LoopbackServer::Answer slow;
    slow.body = page(questions(100, 3), 3);
    // Long enough for the second quiz set to be answered first. Without the delay the answers
    // could arrive in the order of the requests, and the test would pass without checking
    // anything.
    slow.delay = 400ms;
    m_server->answer("GET", "/api/quiz-sets/1/questions", slow);
    m_server->answerJson("GET", "/api/quiz-sets/2/questions", 200, page(questions(200, 2), 2));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;

    // The first quiz set's page is still on its way when the second quiz set is opened.
    auto first = vm.fetchQuestions(screen.context(), 1);
    await(vm.fetchQuestions(screen.context(), 2));
    // Compared twice. Here the late answer is still outstanding; after first has been awaited it
    // has arrived and must have changed nothing.
    QCOMPARE(ids(vm), (QList<qint64>{200, 201}));
    await(std::move(first));
    QCOMPARE(ids(vm), (QList<qint64>{200, 201}));
    QCOMPARE(vm.totalQuestions(), 2);
    // The id of the quiz set opened last is what tells a wanted answer from a late one.
    QCOMPARE(vm.listedQuizSetId(), 2);
    QVERIFY(!vm.isLoading());
    // Nor may a next page of one quiz set be added to the list of another.
    await(vm.fetchNextPage(screen.context(), 1));
    QCOMPARE(ids(vm), (QList<qint64>{200, 201}));
}

void TestNewQuizSetQuestionsViewModel::nextPageOverlappedByReloadIsDropped()
{
    m_server->answerJson("GET", kList, 200, page(questions(1, 8), 20));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));

    LoopbackServer::Answer slow;
    slow.body = page(questions(9, 8), 20);
    slow.delay = 300ms;
    // Next page and reload use the same path, so both receive this answer with ids 9 to 16. They
    // differ only in the page that the model asked for.
    m_server->answer("GET", kList, slow);
    auto next = vm.fetchNextPage(screen.context(), kQuizSet);
    // Not awaited yet, and the flag is already set: the call runs up to its first wait before it
    // returns, so the request for the next page comes before the reload below.
    QVERIFY(vm.isFetchingMore());
    // The refresh empties the list and starts again; the page asked for before is stale.
    auto reload = vm.fetchQuestions(screen.context(), kQuizSet);
    // Starting the reload clears this flag at once, without waiting for the outdated page to
    // arrive.
    QVERIFY(!vm.isFetchingMore());
    await(std::move(next));
    await(std::move(reload));
    QCOMPARE(vm.currentPage(), 1);
    QCOMPARE(ids(vm).size(), 8);
    // Id 9 comes from the slow answer, which here stands for page 1. Ids 1 to 8 are gone, so the
    // list was really emptied, and the page number of 1 shows that the outdated answer did not
    // count as page 2.
    QCOMPARE(ids(vm).first(), 9);
    QVERIFY(!vm.isLoading());
    QVERIFY(!vm.isFetchingMore());
}

void TestNewQuizSetQuestionsViewModel::validation_data()
{
    // Every row replaces the question text and the answer of a valid question, and some blank one
    // choice. Text made only of white space counts as missing.
    QTest::addColumn<QString>("questionText");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("blankChoice"); // -1: none
    QTest::addColumn<bool>("storedChoiceFile");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("blank question") << u" \n "_s << u"A"_s << -1 << false
                                    << u"Question must have text or a file (or both)"_s;
    QTest::newRow("blank answer") << u"Q"_s << u"  "_s << -1 << false << u"Correct answer is required"_s;
    QTest::newRow("choice B without anything") << u"Q"_s << u"A"_s << 1 << false
                                               << u"Choice B must have text or a file"_s;
    // A stored file is enough for a choice without text, so an existing question with a picture as
    // its choice can be saved again.
    QTest::newRow("choice D with only a stored file") << u"Q"_s << u"A"_s << 3 << true << QString();
    // Only a blank answer is refused on this side. A letter such as x goes out to the backend,
    // which has to judge it.
    QTest::newRow("answer not among the letters is not checked here") << u"Q"_s << u"x"_s << -1 << false << QString();
}

void TestNewQuizSetQuestionsViewModel::validation()
{
    QFETCH(QString, questionText);
    QFETCH(QString, answer);
    QFETCH(int, blankChoice);
    QFETCH(bool, storedChoiceFile);
    QFETCH(QString, message);
    m_server->answerJson("POST", kList, 201, R"({"success":true,"message":"Question created successfully"})");
    // An accepted question is followed by a reload of page 1, which needs an answer as well.
    m_server->answerJson("GET", kList, 200, page(Json::array(), 0));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    vm.setQuestionText(questionText);
    vm.setCorrectAnswer(answer);
    // The index is checked against -1, which stands for no blank choice. In the row with a stored
    // file it also says which choice gets the path, so storedChoiceFile needs an index of 0 or
    // more.
    if (blankChoice >= 0)
        vm.setChoiceText(blankChoice, u"   "_s);
    if (storedChoiceFile)
        vm.setChoiceExistingPath(blankChoice, u"media/d.png"_s);

    const bool saved = await(vm.addQuestion(screen.context(), kQuizSet));
    QCOMPARE(saved, message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(requestsWith(*m_server, "POST").size(), size_t(1));
        // A choice with only its stored file sends neither its text nor a file.
        if (storedChoiceFile) {
            const QStringList parts = partsOf(requestsWith(*m_server, "POST").front());
            QVERIFY(std::none_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p.startsWith(u"choice_D"); }));
        }
    } else {
        // The check comes before any traffic: neither the upload nor a reload was sent.
        QCOMPARE(m_server->requestCount(), size_t(0));
        QCOMPARE(bannerTexts(screen), QStringList{u"error: "_s + message});
        // Nothing was cleared.
        QCOMPARE(vm.questionText().value_or(QString()), questionText);
    }
}

void TestNewQuizSetQuestionsViewModel::newQuestionWithMedia()
{
    m_server->answerJson("POST", kList, 201, R"({"success":true,"message":"Question created successfully"})");
    m_server->answerJson("GET", kList, 200, page(questions(1, 1), 1));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    // Sent as B: the spaces are trimmed and the letter is put in upper case. The question type
    // goes the other way, from Listening to listening.
    vm.setCorrectAnswer(u" b "_s);
    vm.setQuestionType(u"Listening"_s);
    vm.setOptionalText(u"공장에서 일합니다."_s);
    // Ranges include the start and exclude the end, so 0 to 5 covers "Which". The optional text
    // below uses 0 to 4 for the first four syllables.
    vm.toggleQuestionFormatting(u"bold"_s, 0, 5);
    vm.toggleOptionalFormatting(u"italic"_s, 0, 4);
    vm.setQuestionFileFromBytes("JPEGDATA"_ba, u"image/jpeg"_s, std::nullopt, u"qfile_1.jpg"_s);
    vm.setChoiceFileFromBytes(2, "ID3audio"_ba, u"audio/mpeg"_s, std::nullopt, u"c.mp3"_s);
    // With an empty file name the part is named after the choice, which gives choice_D. A part
    // with no filename at all would arrive as a text field.
    vm.setChoiceFileFromBytes(3, "video"_ba, u"video/mp4"_s, std::nullopt, QString());

    QVERIFY(await(vm.addQuestion(screen.context(), kQuizSet)));
    const auto post = requestsWith(*m_server, "POST").front();
    QCOMPARE(post.path, kList);
    QCOMPARE(post.header("Cookie"), "OVIK_SESSION=s3ss10n");
    QCOMPARE(post.header("X-CSRF-Token"), "t0ken");
    QVERIFY(QString::fromStdString(post.header("Content-Type")).startsWith(u"multipart/form-data; boundary="));
    // The order of the parts is checked too: ids and texts first, then formatting, the choice
    // texts, and the files last.
    QCOMPARE(partsOf(post), (QStringList{
                                u"quiz_set_id=7"_s,
                                u"question=Which sign?"_s,
                                u"correct_answer=B"_s,
                                u"question_type=listening"_s,
                                u"optional_text=공장에서 일합니다."_s,
                                uR"(question_word_formatting={"bold":[{"start":0,"end":5}]})"_s,
                                uR"(optional_word_formatting={"italic":[{"start":0,"end":4}]})"_s,
                                u"choice_A_text=가"_s,
                                u"choice_B_text=각"_s,
                                u"choice_C_text=갂"_s,
                                u"choice_D_text=갃"_s,
                                u"question_file|qfile_1.jpg|image/jpeg|8"_s,
                                u"choice_C_file|c.mp3|audio/mpeg|8"_s,
                                u"choice_D_file|choice_D|video/mp4|5"_s,
                            }));
    // Part 11 is the question's file, after seven fields for the question and four choice texts.
    // partsOf() shows only its size, so the bytes are compared here.
    QCOMPARE(post.parts.at(11).content, "JPEGDATA");
    // Saved: the editor is empty and page 1 was loaded again.
    QVERIFY(!vm.questionText() && !vm.questionFileBytes() && !vm.choices()[2].bytes);
    QVERIFY(vm.questionFormatting().isEmpty());
    QCOMPARE(m_server->lastRequest().method, "GET");
    QCOMPARE(bannerTexts(screen), QStringList{u"ok: Question created successfully"_s});
}

void TestNewQuizSetQuestionsViewModel::newQuestionWithoutMedia()
{
    m_server->answerJson("POST", kList, 201, R"({"success":true})");
    m_server->answerJson("GET", kList, 200, page(Json::array(), 0));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    // A blank type is accepted and sent unchanged, spaces included, unlike a blank question or
    // answer.
    vm.setQuestionType(u"   "_s);
    // Formatting toggled away again sends no field at all.
    vm.toggleQuestionFormatting(u"bold"_s, 0, 5);
    vm.toggleQuestionFormatting(u"bold"_s, 0, 5);
    QVERIFY(await(vm.addQuestion(screen.context(), kQuizSet)));
    QCOMPARE(partsOf(requestsWith(*m_server, "POST").front()),
             (QStringList{u"quiz_set_id=7"_s, u"question=Which sign?"_s, u"correct_answer=A"_s,
                          u"question_type=   "_s, u"choice_A_text=가"_s, u"choice_B_text=각"_s, u"choice_C_text=갂"_s,
                          u"choice_D_text=갃"_s}));
    // The answer registered above has no message, so the general success text is shown.
    QCOMPARE(bannerTexts(screen), QStringList{u"ok: Operation successful"_s});
}

void TestNewQuizSetQuestionsViewModel::editSendsOnlyWhatChanged()
{
    // A stored question with a file of its own, and a choice B that has a file and no text. Both
    // have to survive an edit without being uploaded again.
    Json stored = question(31, "Listen.");
    stored["question_file"] = "media/q31.mp3";
    stored["choice_B"] = {{"text", nullptr}, {"file", "media/b.png"}};
    stored["question_word_formatting"] = json(R"({"underline":[{"start":0,"end":6}]})");
    m_server->answerJson("GET", kList, 200, page(Json::array({stored}), 1));
    m_server->answerJson("POST", kList + "/31", 200, R"({"success":true,"message":"Question updated successfully"})");
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    await(vm.fetchQuestions(screen.context(), kQuizSet));
    // Copied, since a successful edit reloads the list and the same question is used again for the
    // second edit.
    const QuizQuestionModel q = vm.questions().first();
    vm.setFields(q.question, q.questionType, q.correctAnswer, q.optionalText, q.questionWordFormatting,
                 q.optionalWordFormatting, {q.choiceAText, q.choiceBText, q.choiceCText, q.choiceDText},
                 {q.choiceAFilePath, q.choiceBFilePath, q.choiceCFilePath, q.choiceDFilePath});
    // setFields() takes the file paths of the choices but not that of the question, so this has to
    // be set separately, after each call.
    vm.setExistingQuestionFilePath(q.questionFilePath);
    vm.setChoiceFileFromBytes(0, "PNG"_ba, u"image/jpeg"_s, std::nullopt, u"choice_A_9.jpg"_s);

    QVERIFY(await(vm.editQuestion(screen.context(), q, kQuizSet)));
    // An edit is a POST to the question's own path, with the same fields as a new question. Choice
    // B has no part at all: its text is null and its stored file is not sent.
    const auto post = requestsWith(*m_server, "POST").front();
    QCOMPARE(post.path, kList + "/31");
    // The stored files (question, choice B) are not sent; no method override.
    QCOMPARE(partsOf(post), (QStringList{u"quiz_set_id=7"_s, u"question=Listen."_s, u"correct_answer=A"_s,
                                         u"question_type=reading"_s,
                                         uR"(question_word_formatting={"underline":[{"start":0,"end":6}]})"_s,
                                         u"choice_A_text=가"_s, u"choice_C_text=다"_s, u"choice_D_text=라"_s,
                                         u"choice_A_file|choice_A_9.jpg|image/jpeg|3"_s}));
    QCOMPARE(bannerTexts(screen), QStringList{u"ok: Question updated successfully"_s});

    // The same edit without a new attachment sends the texts alone, no file part.
    m_server->clearRequests();
    vm.setFields(q.question, q.questionType, q.correctAnswer, q.optionalText, q.questionWordFormatting,
                 q.optionalWordFormatting, {q.choiceAText, q.choiceBText, q.choiceCText, q.choiceDText},
                 {q.choiceAFilePath, q.choiceBFilePath, q.choiceCFilePath, q.choiceDFilePath});
    vm.setExistingQuestionFilePath(q.questionFilePath);
    // The only entry that differs from the stored question. The texts are nevertheless all sent,
    // and just the files depend on a new attachment.
    vm.setCorrectAnswer(u"C"_s);
    QVERIFY(await(vm.editQuestion(screen.context(), q, kQuizSet)));
    QCOMPARE(partsOf(requestsWith(*m_server, "POST").front()),
             (QStringList{u"quiz_set_id=7"_s, u"question=Listen."_s, u"correct_answer=C"_s,
                          u"question_type=reading"_s,
                          uR"(question_word_formatting={"underline":[{"start":0,"end":6}]})"_s,
                          u"choice_A_text=가"_s, u"choice_C_text=다"_s, u"choice_D_text=라"_s}));
}

void TestNewQuizSetQuestionsViewModel::trimmedTextKeepsItsFormatting()
{
    m_server->answerJson("POST", kList, 201, R"({"success":true})");
    m_server->answerJson("GET", kList, 200, page(Json::array(), 0));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    // Offsets of the text as typed, with its leading and trailing spaces.
    vm.setQuestionText(u"  Hello, world  "_s);
    // Trimming removes two characters at the front, so every offset moves back by 2: 2 to 8
    // becomes 0 to 6, and 9 to 14 becomes 7 to 12.
    vm.toggleQuestionFormatting(u"bold"_s, 2, 8);      // Hello,
    vm.toggleQuestionFormatting(u"underline"_s, 9, 14); // world
    // The text has 16 characters as typed and 12 once trimmed. The range is cut to what is left,
    // which gives 0 to 12 and no offset beyond the end.
    vm.toggleQuestionFormatting(u"italic"_s, 0, 16);    // everything, spaces included
    // The ideographic space U+3000 is trimmed like the line break before it, so here too the
    // offsets move by 2.
    vm.setOptionalText(u"\n\u3000공장에서 일합니다.\n"_s);
    vm.toggleOptionalFormatting(u"bold"_s, 2, 6);       // 공장에서
    // This range lies entirely in the trimmed part. Nothing of it remains, so the expected JSON
    // has no underline key, not even an empty one.
    vm.toggleOptionalFormatting(u"underline"_s, 0, 1);  // only the line break
    QVERIFY(await(vm.addQuestion(screen.context(), kQuizSet)));

    const QStringList parts = partsOf(requestsWith(*m_server, "POST").front());
    QVERIFY(parts.contains(u"question=Hello, world"_s));
    QVERIFY(parts.contains(
        uR"(question_word_formatting={"bold":[{"start":0,"end":6}],"underline":[{"start":7,"end":12}],"italic":[{"start":0,"end":12}]})"_s));
    QVERIFY(parts.contains(u"optional_text=공장에서 일합니다."_s));
    QVERIFY(parts.contains(uR"(optional_word_formatting={"bold":[{"start":0,"end":4}]})"_s));
}

void TestNewQuizSetQuestionsViewModel::uploadAnswers_data()
{
    // The rows fix how an answer to an upload is judged. An empty body is decided by the status,
    // where 200 and 201 count as saved and 204 does not. An object is decided by its success key,
    // whatever the status, and a missing key means failure.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("banner");
    QTest::newRow("201 with an empty body") << 201 << QByteArray() << true << u"ok: Operation successful"_s;
    QTest::newRow("200 with an empty body") << 200 << QByteArray() << true << u"ok: Operation successful"_s;
    QTest::newRow("204 with an empty body") << 204 << QByteArray() << false << u"error: Empty response from server"_s;
    QTest::newRow("500 with an object") << 500 << R"({"success":false,"message":"Disk full"})"_ba << false
                                        << u"error: Disk full"_s;
    // The body outweighs the status. A backend that reports success inside an error status has
    // stored the question, and treating that as a failure would lead the user to send it twice.
    QTest::newRow("success in a 422 is believed") << 422 << R"({"success":true,"message":"Stored"})"_ba << true
                                                  << u"ok: Stored"_s;
    QTest::newRow("200 object without success") << 200 << R"({"message":"Stored?"})"_ba << false
                                                << u"error: Stored?"_s;
    QTest::newRow("200 object without anything") << 200 << R"({"id":4})"_ba << false << u"error: Operation failed"_s;
    QTest::newRow("not JSON") << 200 << "<html>oops</html>"_ba << false << u"error: Invalid JSON from server"_s;
    QTest::newRow("JSON but a list") << 200 << "[true]"_ba << false << u"error: Unexpected response format"_s;
    // Brackets nested this deep could exhaust the stack of a recursive parser. The answer has to
    // be refused by its depth, with a message of its own.
    QTest::newRow("nested 100000 deep") << 200 << QByteArray(100000, '[') + QByteArray(100000, ']') << false
                                        << u"error: The server's answer is nested more than 256 levels deep"_s;
}

void TestNewQuizSetQuestionsViewModel::uploadAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, saved);
    QFETCH(QString, banner);
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.body = body.toStdString();
    answer.contentType = body.startsWith('<') ? "text/html" : "application/json";
    m_server->answer("POST", kList, answer);
    // Used only by the rows that count as saved, which reload the list afterwards.
    m_server->answerJson("GET", kList, 200, page(Json::array(), 0));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    QCOMPARE(await(vm.addQuestion(screen.context(), kQuizSet)), saved);
    QCOMPARE(bannerTexts(screen), QStringList{banner});
    // A refused save keeps every entry.
    QCOMPARE(vm.questionText().has_value(), !saved);
}

void TestNewQuizSetQuestionsViewModel::uploadGivesUpAfterItsLimit()
{
    LoopbackServer::Answer late;
    late.status = 201;
    late.body = R"({"success":true})";
    // Far beyond the limit of 200 ms set below, so the time limit is certain to be reached first,
    // even on a slow machine.
    late.delay = 1500ms;
    m_server->answer("POST", kList, late);
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    // Has to be in place before addQuestion() is called. The limit also appears in the message,
    // where 200 ms is written as 0.2 seconds.
    const ScopedTimings shortUpload([](Timings &t) { t.questionUpload = 200ms; });
    fillValidQuestion(vm);
    QVERIFY(!await(vm.addQuestion(screen.context(), kQuizSet)));
    QCOMPARE(bannerTexts(screen), QStringList{u"error: Network error: The request timed out after 0.2 seconds"_s});
    // The entries are still there after a timeout, so the user can try again without typing the
    // question anew.
    QVERIFY(vm.questionText());
}

void TestNewQuizSetQuestionsViewModel::timedOutUploadIsCancelled()
{
    // A backend that takes the upload and never answers.
    QTcpServer silent;
    // Without a port argument the system picks a free one, which serverPort() then reports.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // The server owns the sockets it hands out, so this is a guarded pointer that turns null if
    // the socket is deleted. It is filled while await() runs the event loop.
    QPointer<QTcpSocket> accepted;
    connect(&silent, &QTcpServer::newConnection, this, [&] { accepted = silent.nextPendingConnection(); });
    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(silent.serverPort())));
    const ScopedTimings shortUpload([](Timings &t) { t.questionUpload = 300ms; });
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    QVERIFY(!await(vm.addQuestion(screen.context(), kQuizSet)));
    QCOMPARE(bannerTexts(screen), QStringList{u"error: Network error: The request timed out after 0.3 seconds"_s});
    // Proves that the upload did reach the server. Otherwise the check below would dereference a
    // null pointer.
    QVERIFY(accepted);
    // The client has closed its connection: no late answer can still store the question, to
    // be stored again by a retry.
    QTRY_COMPARE(accepted->state(), QAbstractSocket::UnconnectedState);
}

void TestNewQuizSetQuestionsViewModel::unreachableBackendOnSave()
{
    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    // The id alone will do: it goes into the path, while the contents are taken from the editor.
    QuizQuestionModel stored;
    stored.id = 4;
    QVERIFY(!await(vm.editQuestion(screen.context(), stored, kQuizSet)));
    QCOMPARE(bannerTexts(screen), QStringList{u"error: Network error: No internet Connection"_s});
    // A banner only while the screen is there.
    screen.close();
    // Closing the screen must not turn the failure into a success or crash the call, which still
    // runs to its end and returns false.
    QVERIFY(!await(vm.addQuestion(screen.context(), kQuizSet)));
}

void TestNewQuizSetQuestionsViewModel::pickedPictureIsCompressedIntoOurOwnCopy()
{
    QTemporaryDir dir;
    const QString source = writeImage(dir, u"photo.png"_s);
    QVERIFY(!source.isEmpty());
    NewQuizSetQuestionsViewModel vm;
    vm.pickQuestionFile(u"image"_s, QUrl::fromLocalFile(source));
    QVERIFY(vm.questionFileBytes());
    QCOMPARE(vm.questionFileMimeType().value_or(QString()), u"image/jpeg"_s);
    // FF D8 are the first two bytes of every JPEG. The source is a PNG, so this shows that the
    // picture was encoded anew and not just given another name and type.
    QVERIFY(vm.questionFileBytes()->startsWith("\xFF\xD8"));
    QVERIFY(vm.questionFileName().value_or(QString()).startsWith(u"qfile_"_s));
    QVERIFY(vm.questionFileName()->endsWith(u".jpg"_s));
    const QString copy = vm.questionFile().value_or(QString());
    QVERIFY(QFile::exists(copy));
    // Taking the last section of the folder's path gives the name of the folder itself. Question
    // and choice copies have folders with different prefixes.
    QVERIFY(QFileInfo(copy).absolutePath().section(u'/', -1).startsWith(u"quiz_qfile_"_s));

    vm.pickChoiceFile(1, u"image"_s, QUrl::fromLocalFile(source));
    QVERIFY(vm.choices()[1].fileName.value_or(QString()).startsWith(u"choice_B_"_s));
    // The path is noted now, because clearing removes it from the model and the test still has to
    // look for the file afterwards.
    const QString choiceCopy = vm.choices()[1].file.value_or(QString());
    QVERIFY(QFileInfo(choiceCopy).absolutePath().section(u'/', -1).startsWith(u"quiz_choice_"_s));

    // Clearing deletes our copies and never the picked original.
    vm.clearQuestionFile();
    QVERIFY(!QFile::exists(copy));
    vm.clearFields();
    QVERIFY(!QFile::exists(choiceCopy));
    QVERIFY(QFile::exists(source));
    // Removes the folders that held the copies, as they lie outside the QTemporaryDir and would
    // not be deleted with it.
    QDir(QFileInfo(copy).absolutePath()).removeRecursively();
    QDir(QFileInfo(choiceCopy).absolutePath()).removeRecursively();
}

void TestNewQuizSetQuestionsViewModel::pickedAudioAndVideoTypes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("mp3") << u"audio"_s << u"talk.mp3"_s << u"audio/mpeg"_s;
    // The extension is compared without regard to case, while the file name keeps its spelling.
    QTest::newRow("upper-case M4A") << u"audio"_s << u"talk.M4A"_s << u"audio/mp4"_s;
    // An extension that is not known falls back to a default for the kind that was picked:
    // audio/mpeg here, and video/mp4 for the webm file below.
    QTest::newRow("unknown audio") << u"audio"_s << u"talk.opus"_s << u"audio/mpeg"_s;
    QTest::newRow("no dot: the whole name is the extension") << u"audio"_s << u"wav"_s << u"audio/wav"_s;
    QTest::newRow("mov") << u"video"_s << u"clip.mov"_s << u"video/quicktime"_s;
    QTest::newRow("webm counts as mp4") << u"video"_s << u"clip.webm"_s << u"video/mp4"_s;
}

void TestNewQuizSetQuestionsViewModel::pickedAudioAndVideoTypes()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, mimeType);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, "media bytes");
    NewQuizSetQuestionsViewModel vm;
    vm.pickChoiceFile(2, kind, QUrl::fromLocalFile(path));
    const QuizChoiceInput &choice = vm.choices()[2];
    QCOMPARE(choice.mimeType.value_or(QString()), mimeType);
    QCOMPARE(choice.fileName.value_or(QString()), name);
    QVERIFY(choice.hasFile());
    // Not read into memory, and no copy of our own: the administrator's file is the only one.
    QVERIFY(!choice.bytes);
    // The model remembers only where the file is. The path under file is reserved for copies that
    // it made and may delete, which is why that one has to stay unset here.
    QCOMPARE(choice.source.value_or(QString()), path);
    QVERIFY(!choice.file);
    vm.clearChoiceFile(2);
    QVERIFY(QFile::exists(path));
}

void TestNewQuizSetQuestionsViewModel::pickedAudioStreamsFromItsFile()
{
    m_server->answerJson("POST", kList, 201, R"({"success":true})");
    m_server->answerJson("GET", kList, 200, page(Json::array(), 0));
    QTemporaryDir dir;
    const QString question = writeFile(dir, u"listening.mp3"_s, "picked");
    const QString choice = writeFile(dir, u"b.mp4"_s, "picked");
    TestScreen screen;
    NewQuizSetQuestionsViewModel vm;
    fillValidQuestion(vm);
    vm.pickQuestionFile(u"audio"_s, QUrl::fromLocalFile(question));
    vm.pickChoiceFile(1, u"video"_s, QUrl::fromLocalFile(choice));
    QVERIFY(vm.hasQuestionFile());
    QVERIFY(!vm.questionFileBytes());
    // An index of -1 means the file of the question itself, and 0 to 3 mean those of the choices.
    QCOMPARE(vm.attachmentSource(-1), question);
    QCOMPARE(vm.attachmentSource(1), choice);

    // Read when the question is sent, not when it was picked: nothing waits in memory.
    const QByteArray later(256 * 1024, 'a');
    QVERIFY(!writeFile(dir, u"listening.mp3"_s, later).isEmpty());
    QVERIFY(await(vm.addQuestion(screen.context(), kQuizSet)));
    const auto post = requestsWith(*m_server, "POST").front();
    // The first eight parts are four fields of the question and four choice texts, so the files
    // start at index 8.
    QCOMPARE(partsOf(post).mid(8), (QStringList{u"question_file|listening.mp3|audio/mpeg|262144"_s,
                                                u"choice_B_file|b.mp4|video/mp4|6"_s}));
    // Compared with == inside QVERIFY, so a failure does not print a quarter of a megabyte.
    QVERIFY(post.parts.at(8).content == later.toStdString());
    QVERIFY(QFile::exists(question) && QFile::exists(choice));
}

void TestNewQuizSetQuestionsViewModel::failedOrCancelledPickKeepsTheAttachment()
{
    QTemporaryDir dir;
    NewQuizSetQuestionsViewModel vm;
    vm.setQuestionFileFromBytes("ID3"_ba, u"audio/mpeg"_s, std::nullopt, u"a.mp3"_s);
    QSignalSpy changed(&vm, &NewQuizSetQuestionsViewModel::changed);
    // An empty URL is what a cancelled file dialog gives. The two calls after it fail in other
    // ways: a file that does not exist, and a PNG by name whose content is no picture.
    vm.pickQuestionFile(u"audio"_s, QUrl());
    vm.pickQuestionFile(u"audio"_s, QUrl::fromLocalFile(dir.filePath(u"missing.mp3"_s)));
    vm.pickQuestionFile(u"image"_s, QUrl::fromLocalFile(writeFile(dir, u"fake.png"_s, "not a picture")));
    // None of the three attempts may announce a change, and the attachment set before them keeps
    // its name and bytes.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(vm.questionFileName().value_or(QString()), u"a.mp3"_s);
    QCOMPARE(vm.questionFileBytes().value_or(QByteArray()), "ID3"_ba);
}

void TestNewQuizSetQuestionsViewModel::setFieldsLoadsAStoredQuestion()
{
    NewQuizSetQuestionsViewModel vm;
    // An attachment left from an earlier question. Loading another question has to drop it, or it
    // would be uploaded with the wrong one.
    vm.setChoiceFileFromBytes(0, "x"_ba, u"audio/mpeg"_s, std::nullopt, u"old.mp3"_s);
    // The four choices cover different cases: text with a file, an empty text, no text and an
    // empty path, and a text with spaces around it. The formatting of the optional text is broken
    // JSON, which must give no formatting instead of an error.
    vm.setFields(u"Q"_s, u"Listening"_s, u"C"_s, std::nullopt, uR"({"bold":[{"start":0,"end":1}]})"_s, u"{bad"_s,
                 {u"가"_s, QString(), std::nullopt, u" 라 "_s},
                 {u"q/1/a.JPG"_s, u"q/1/b.m4a"_s, QString(), u"q/1/d.mp3"_s});
    const auto &c = vm.choices();
    QCOMPARE(vm.questionFormatting().bold(), (WordFormattingRanges::Ranges{{0, 1}}));
    QVERIFY(vm.optionalFormatting().isEmpty());
    // The earlier attachment is gone; stored files are previewed by a type guessed from the path.
    QVERIFY(!c[0].bytes);
    // The type is built from the lower-case extension as it stands, so this is image/jpg and not
    // the image/jpeg used for picked pictures. In the same way mp3 gives audio/mp3 below, and m4a
    // is not recognised.
    QCOMPARE(c[0].mimeType.value_or(QString()), u"image/jpg"_s);
    QCOMPARE(c[0].fileName.value_or(QString()), u"a.JPG"_s);
    QCOMPARE(c[1].mimeType.value_or(QString()), u"application/octet-stream"_s);
    // An empty text or path is stored as unset, so validation and upload treat it as missing.
    QVERIFY(!c[1].text);
    QVERIFY(!c[2].existingPath && !c[2].fileName);
    // Kept with its spaces, since trimming happens only when the question is sent.
    QCOMPARE(c[3].text.value_or(QString()), u" 라 "_s);
    QCOMPARE(c[3].mimeType.value_or(QString()), u"audio/mp3"_s);
    // A stored file and a newly attached one are told apart. Only the second kind is uploaded.
    QVERIFY(c[3].hasExistingFile() && !c[3].hasFile());
}

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included here,
// after the definition, for the test to link.
OVIK_TEST_GUILESS_MAIN(TestNewQuizSetQuestionsViewModel)
#include "tst_new_quiz_set_questions_view_model.moc"
