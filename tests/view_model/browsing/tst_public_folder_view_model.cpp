/*
 * Drives PublicFolderViewModel against a LoopbackServer that answers with hand-written JSON, then
 * checks the lists, paging counters, flags and models it ends up with. Small builders at the top
 * put together pages of folders and files, and each test registers its answers before it starts a
 * fetch. The tests then compare record ids and the number of requests the server saw, so an
 * unwanted extra request fails them as surely as a wrong list. Server and environment are built
 * anew for each run of a test, and the environment depends on the server's address.
 */
#include "data/app_exception.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "model/browsing/public_file.h"
#include "model/browsing/public_folder.h"
#include "model/browsing/public_quiz_set.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/display_text.h"
#include "view_model/browsing/public_folder_view_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The folder id 4 is part of the two paths below, so a test that asks for files or quiz sets must
// pass 4 to the view model to reach the registered answers.
const std::string kFolders = "/api/public/folders";
const std::string kFiles = "/api/public/folder/4/files";
const std::string kQuizSets = "/api/public/folder/4/quiz-sets";

// The id also goes into the name, so id 7 gives "Folder 7". The other fields are the same for each
// folder.
std::string folderJson(int id)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":"Folder )" + std::to_string(id)
           + R"(","icon_path":null,"file_count":2,"created_at":"2024-01-01"})";
}

std::string fileJson(int id)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":"File )" + std::to_string(id)
           + R"(","file_path":"storage/f.pdf","icon_path":null,"access_type":"all","status":"active"})";
}

// The pagination argument is pasted in as raw JSON. An empty string leaves the key out altogether,
// which is a different case from sending null or an empty object.
std::string foldersPage(const std::vector<int> &ids, const std::string &pagination)
{
    std::string list;
    // The comma goes in front of a record and only when the list already has one, so no ids gives
    // [] and two ids give one comma between them.
    for (int id : ids)
        list += (list.empty() ? "" : ",") + folderJson(id);
    return R"({"success":true,"data":{"folders":[)" + list + "]" + (pagination.empty() ? "" : ",\"pagination\":" + pagination)
           + "}}";
}

// Works like foldersPage, with an optional raw "folder" object placed ahead of the files. Left
// empty, the answer has no folder block at all.
std::string filesPage(const std::vector<int> &ids, const std::string &pagination, const std::string &folder = {})
{
    std::string list;
    for (int id : ids)
        list += (list.empty() ? "" : ",") + fileJson(id);
    // The comma after the folder block belongs to that block, so the object stays valid JSON when
    // the block is left out.
    return R"({"success":true,"data":{)" + (folder.empty() ? std::string() : "\"folder\":" + folder + ",")
           + R"("files":[)" + list + "]" + (pagination.empty() ? "" : ",\"pagination\":" + pagination) + "}}";
}

// Item lists page by other keys than folders do: "page", "total_pages" and "has_next_page" here,
// against "current_page" and "last_page" there. The total of 45 is fixed and has no link to the
// number of files a test sends.
std::string itemPaging(int page, bool hasNext, int totalPages = 3)
{
    return R"({"page":)" + std::to_string(page) + R"(,"total_pages":)" + std::to_string(totalPages)
           + R"(,"total_items":45,"has_next_page":)" + (hasNext ? "true" : "false") + "}";
}

// Reads the loaded records, not the shown ones, so a search in force does not change the result.
QList<qint64> folderIds(const PublicFolderViewModel &vm)
{
    QList<qint64> ids;
    for (const PublicFolder &folder : vm.folders())
        ids.append(folder.id);
    return ids;
}

// Goes through the records rather than the rows of the model, so a filter set with showOnly would
// not be seen here.
QList<qint64> fileIds(const PublicFolderViewModel &vm)
{
    QList<qint64> ids;
    for (const PublicFile &file : vm.folderFiles())
        ids.append(file.id);
    return ids;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot whose name ends in _data fills the table for the test of the same name, and that test then
// runs once for each row.
class TestPublicFolderViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void recordsAreStrict_data();
    void recordsAreStrict();
    void recordDefaults();

    void foldersGoWithoutSession();
    void folderAnswers_data();
    void folderAnswers();
    void answerPastTheSizeCapFailsThePage();
    void answerDecodesByItsCharset();
    void folderNextPageFollowsTheCounters();
    void nextPageWithoutPageNumberMovesOn();
    void pagesThatBringNothingNewEndThePaging_data();
    void pagesThatBringNothingNewEndThePaging();
    void firstPageDuringNextPageKeepsPageOne();
    void folderContentReadsFolderBlockAndHasNextPage();
    void itemListEndsWhenTheServerSaysSo();
    void failedItemPageKeepsItsPaging();
    void quizSetsOfAFolder();
    void longNamesReachTheRowsClipped();
    void folderSearchFiltersTheLoadedFolders_data();
    void folderSearchFiltersTheLoadedFolders();
    void contentPagesThatShowNothingStopAfterABound();

private:
    // Declared ahead of the environment, so that even without cleanup the members would be
    // destroyed in the right order: environment first, server last.
    std::unique_ptr<LoopbackServer> m_server;
    // Optional because it can only be built once a server exists, and has to be built again for
    // each run.
    std::optional<TestEnvironment> m_env;
};

// Qt Test calls this before each test function and each data row, so request counts start from
// zero. The server comes first because the environment is given its origin, and a failed check
// here keeps the test itself from running.
void TestPublicFolderViewModel::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
}

void TestPublicFolderViewModel::cleanup()
{
    // Reverse order of init: the environment was set up with the server's origin, so it goes while
    // the server is still there.
    m_env.reset();
    m_server.reset();
}

// The "record" column picks the parser, "json" is its input, and "parses" tells whether the record
// must be accepted. Missing and null fields are accepted, except that an id is required; a value
// of the wrong type must be refused.
void TestPublicFolderViewModel::recordsAreStrict_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("parses");

    QTest::newRow("folder with only an id") << u"folder"_s << uR"({"id":7})"_s << true;
    QTest::newRow("folder id as text") << u"folder"_s << uR"({"id":"7"})"_s << false;
    // A whole value is not enough: 3.0 is written as a floating-point number and must be refused
    // as an id. The page counters are treated more loosely, see the 2.9 row of folderAnswers_data.
    QTest::newRow("folder id 3.0") << u"folder"_s << uR"({"id":3.0})"_s << false;
    QTest::newRow("folder without id") << u"folder"_s << uR"({"name":"A"})"_s << false;
    QTest::newRow("folder file_count 2.5") << u"folder"_s << uR"({"id":1,"file_count":2.5})"_s << false;
    QTest::newRow("folder created_at a number") << u"folder"_s << uR"({"id":1,"created_at":5})"_s << false;
    QTest::newRow("file with nulls") << u"file"_s
                                     << uR"({"id":1,"name":null,"file_path":null,"icon_path":null,"status":null})"_s
                                     << true;
    QTest::newRow("file name a number") << u"file"_s << uR"({"id":1,"name":5})"_s << false;
    QTest::newRow("file folder_name a number, not kept but read") << u"file"_s
                                                                  << uR"({"id":1,"folder_name":5})"_s << false;
    QTest::newRow("quiz set") << u"quiz"_s << uR"({"id":2,"title":"T","question_count":null})"_s << true;
    QTest::newRow("quiz set question_count 1.5") << u"quiz"_s << uR"({"id":2,"question_count":1.5})"_s << false;
    QTest::newRow("quiz set status a boolean") << u"quiz"_s << uR"({"id":2,"status":true})"_s << false;
    QTest::newRow("not an object") << u"quiz"_s << u"[1]"_s << false;
}

void TestPublicFolderViewModel::recordsAreStrict()
{
    QFETCH(QString, record);
    QFETCH(QString, json);
    QFETCH(bool, parses);
    // Parsed outside the try block, so an exception caused by a slip in a row's JSON text is not
    // mistaken for a refused record.
    const Json value = Json::parse(json.toStdString());
    bool parsed = true;
    try {
        // Whatever is neither "folder" nor "file" is read as a quiz set, so a new kind of record
        // needs a branch of its own.
        if (record == u"folder")
            (void)PublicFolder::fromJson(value);
        else if (record == u"file")
            (void)PublicFile::fromJson(value);
        else
            (void)PublicQuizSet::fromJson(value);
    } catch (const FormatError &) {
        // Only FormatError counts as a refusal. An exception of another type leaves the function
        // and fails the test.
        parsed = false;
    }
    QCOMPARE(parsed, parses);
}

// Checks what stands in for fields that are null or absent: an empty text for names and status, 0
// for counts. A folder's icon becomes an empty string, while a file's icon is an optional that
// stays without a value.
void TestPublicFolderViewModel::recordDefaults()
{
    const PublicFolder folder = PublicFolder::fromJson(json(R"({"id":7,"icon_path":null,"file_count":null})"));
    QCOMPARE(folder.name, QString());
    QCOMPARE(folder.iconPath, QString());
    QCOMPARE(folder.fileCount, 0);
    const PublicFile file = PublicFile::fromJson(json(R"({"id":1,"icon_path":null,"access_type":"All"})"));
    QVERIFY(!file.iconPath.has_value());
    // The text is kept as sent; "All" is not turned into "all".
    QCOMPARE(file.accessType, u"All"_s);
    QCOMPARE(file.status, QString());
    const PublicQuizSet quizSet = PublicQuizSet::fromJson(json(R"({"id":2,"title":"Mock 1","icon_path":"i.png","question_count":40})"));
    QCOMPARE(quizSet.iconPath, std::optional<QString>(u"i.png"_s));
    QCOMPARE(quizSet.questionCount, 40);
}

void TestPublicFolderViewModel::foldersGoWithoutSession()
{
    // A session and a token are stored first. Without them the missing headers further down would
    // prove nothing, since there would be nothing to send.
    m_env->secrets().values.insert(u"session"_s, u"sess-1"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"csrf-1"_s);
    m_server->answerJson("GET", kFolders, 200,
                         foldersPage({1, 2}, R"({"current_page":1,"last_page":3,"total":45})"));
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    const auto request = m_server->lastRequest();
    QCOMPARE(request.queryValue("page"), std::string("1"));
    QCOMPARE(request.queryValue("per_page"), std::string("20"));
    // Exactly "page" and "per_page" go out, so a parameter added to the request, even an empty
    // one, fails here.
    QCOMPARE(request.query.size(), size_t(2));
    QVERIFY(!request.hasHeader("Cookie"));
    QVERIFY(!request.hasHeader("X-CSRF-Token"));
    QVERIFY(!request.hasHeader("Content-Type"));
    QCOMPARE(folderIds(vm), (QList<qint64>{1, 2}));
    QCOMPARE(vm.foldersCurrentPage(), 1);
    QCOMPARE(vm.foldersLastPage(), 3);
    // This is the server's counter, not the size of the list, which holds two folders at this
    // point.
    QCOMPARE(vm.foldersTotal(), 45);
    QVERIFY(vm.hasFoldersNextPage());
    QVERIFY(!vm.isFoldersLoading());
    QVERIFY(vm.foldersModel()->hasMore());
}

// Failing rows still state a last page, because the paging may have been read before the failure.
// Where no usable paging arrives, the expected value is 1.
void TestPublicFolderViewModel::folderAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<bool>("failed");

    QTest::newRow("no data: empty, page 1 of 1") << 200 << u"{\"success\":true}"_s << 0 << 1 << false;
    // The fraction is cut off, not rounded: 2.9 gives last page 2, where rounding would give 3.
    QTest::newRow("counts 2.9 count as 2")
        << 200 << QString::fromStdString(foldersPage({1}, R"({"current_page":1,"last_page":2.9,"total":3})")) << 1
        << 2 << false;
    // One bad record drops the whole page, so the good folder with id 1 is not kept either and the
    // count is 0. The paging beside it is still taken over, hence last page 4.
    QTest::newRow("one folder id as text fails the page")
        << 200 << uR"({"data":{"folders":[{"id":1},{"id":"7"}],"pagination":{"current_page":1,"last_page":4}}})"_s << 0
        << 4 << true;
    QTest::newRow("pagination not an object") << 200 << uR"({"data":{"pagination":[1]}})"_s << 0 << 1 << true;
    // The body is a valid page with one folder, so the empty list can only come from the status.
    QTest::newRow("status 500 changes nothing") << 500 << QString::fromStdString(foldersPage({1}, {})) << 0 << 1
                                                << true;
    QTest::newRow("body not JSON") << 200 << u"<html>"_s << 0 << 1 << true;
    QTest::newRow("body a JSON array") << 200 << u"[]"_s << 0 << 1 << true;
    // The brackets are balanced, so the text is well-formed JSON. Nesting this deep can exhaust
    // the stack of a recursive reader; the row expects an ordinary failed page instead.
    QTest::newRow("data nested 100000 deep")
        << 200 << u"{\"data\":{\"folders\":"_s + QString(100000, u'[') + QString(100000, u']') + u"}}"_s << 0 << 1
        << true;
}

void TestPublicFolderViewModel::folderAnswers()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(int, count);
    QFETCH(int, lastPage);
    QFETCH(bool, failed);
    m_server->answerJson("GET", kFolders, status, body.toStdString());
    PublicFolderViewModel vm;
    // Watches from before the fetch, so that the signal is also required for answers that fail.
    // Otherwise a screen would not learn that loading is over.
    QSignalSpy changes(&vm, &PublicFolderViewModel::changed);
    await(vm.fetchFolders());
    QCOMPARE(vm.folders().size(), count);
    QCOMPARE(vm.foldersLastPage(), lastPage);
    QCOMPARE(vm.foldersLoadFailed(), failed);
    QVERIFY(!vm.isFoldersLoading());
    QVERIFY(!changes.isEmpty());
}

void TestPublicFolderViewModel::answerPastTheSizeCapFailsThePage()
{
    // Sent as it is (the test server does not compress a type that names its charset), so
    // only the client's own cap stops it.
    LoopbackServer::Answer answer;
    // About 34.6 million letters in a field of an otherwise valid page with an empty folder list.
    // Apart from its size nothing in the answer calls for a failure.
    answer.body = R"({"data":{"folders":[],"note":")" + std::string(33 * 1024 * 1024, 'a') + R"("}})";
    answer.contentType = "application/json; charset=utf-8";
    m_server->answer("GET", kFolders, answer);
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    QVERIFY(vm.foldersLoadFailed());
    QVERIFY(!vm.isFoldersLoading());
}

void TestPublicFolderViewModel::answerDecodesByItsCharset()
{
    // "Café" in Latin-1: its é is not a UTF-8 byte.
    LoopbackServer::Answer answer;
    // The byte is joined on as a char because a raw string literal does not process escapes;
    // inside it, \xe9 would stay four plain characters.
    answer.body = std::string(R"({"data":{"folders":[{"id":1,"name":"Caf)") + '\xe9' + R"("}]}})";
    answer.contentType = "application/json; charset=iso-8859-1";
    m_server->answer("GET", kFolders, answer);
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    QVERIFY(!vm.foldersLoadFailed());
    QCOMPARE(vm.folders().size(), 1);
    QCOMPARE(vm.folders().at(0).name, u"Café"_s);
}

// After page 1 the counters read 1 of 2, so a next page is fetched; after page 2 they read 2 of 2
// and the list ends. The third fetch must return without a request.
void TestPublicFolderViewModel::folderNextPageFollowsTheCounters()
{
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200,
                             foldersPage({1}, R"({"current_page":1,"last_page":2,"total":99})"));
    m_server->answerJsonWhen("GET", kFolders, "page", "2", 200,
                             foldersPage({2}, R"({"current_page":2,"last_page":2,"total":99})"));
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    await(vm.fetchFoldersNextPage());
    QCOMPARE(folderIds(vm), (QList<qint64>{1, 2}));
    QVERIFY(!vm.hasFoldersNextPage());
    // However many folders "total" counts, the last page ends the list.
    await(vm.fetchFoldersNextPage());
    QCOMPARE(m_server->requestCount(), size_t(2));
}

// The middle page leaves out its own number, so the page that was asked for has to stand in. After
// asking for page 2 the next request must be page 3; falling back to 1 would ask for page 2 again
// and never reach ids 3 and 12.
void TestPublicFolderViewModel::nextPageWithoutPageNumberMovesOn()
{
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200, foldersPage({1}, R"({"current_page":1,"last_page":3})"));
    m_server->answerJsonWhen("GET", kFolders, "page", "2", 200, foldersPage({2}, R"({"last_page":3})"));
    m_server->answerJsonWhen("GET", kFolders, "page", "3", 200, foldersPage({3}, R"({"current_page":3,"last_page":3})"));
    m_server->answerJsonWhen("GET", kFiles, "page", "1", 200, filesPage({10}, itemPaging(1, true)));
    m_server->answerJsonWhen("GET", kFiles, "page", "2", 200, filesPage({11}, R"({"has_next_page":true})"));
    m_server->answerJsonWhen("GET", kFiles, "page", "3", 200, filesPage({12}, itemPaging(3, false)));
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    await(vm.fetchFoldersNextPage());
    await(vm.fetchFoldersNextPage());
    QCOMPARE(folderIds(vm), (QList<qint64>{1, 2, 3}));
    await(vm.fetchFolderFiles(4));
    await(vm.fetchFolderFilesNextPage(4));
    await(vm.fetchFolderFilesNextPage(4));
    QCOMPARE(fileIds(vm), (QList<qint64>{10, 11, 12}));
    QVERIFY(!vm.hasFolderFilesNextPage());
}

// "later" is the answer to each request after the first page. The rows cover repeated ids, a
// missing list and an empty list, in the folder rows with counters that may still promise 369
// pages.
void TestPublicFolderViewModel::pagesThatBringNothingNewEndThePaging_data()
{
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QString>("later");
    const std::string onePage = foldersPage({1, 2}, R"({"current_page":1,"last_page":369,"total":7380})");
    QTest::newRow("folders, the first page again") << true << QString::fromStdString(onePage);
    QTest::newRow("folders, no list and no paging") << true << u"{\"success\":true}"_s;
    QTest::newRow("folders, an empty list on every page")
        << true << QString::fromStdString(foldersPage({}, R"({"last_page":369,"total":7380})"));
    QTest::newRow("files, the first page again") << false << QString::fromStdString(filesPage({1, 2}, itemPaging(1, true, 369)));
    QTest::newRow("files, no list and no paging") << false << u"{}"_s;
}

void TestPublicFolderViewModel::pagesThatBringNothingNewEndThePaging()
{
    QFETCH(bool, folders);
    QFETCH(QString, later);
    const std::string path = folders ? kFolders : kFiles;
    m_server->answerJsonWhen("GET", path, "page", "1", 200,
                             folders ? foldersPage({1, 2}, R"({"current_page":1,"last_page":369,"total":7380})")
                                     : filesPage({1, 2}, itemPaging(1, true, 369)));
    // Answers the pages that have no answer of their own; page 1 keeps the one registered for it
    // above.
    m_server->answerJson("GET", path, 200, later.toStdString());
    PublicFolderViewModel vm;
    await(folders ? vm.fetchFolders() : vm.fetchFolderFiles(4));

    // A screen whose rows never fill its view asks again after every load.
    for (int i = 0; i < 8; ++i)
        await(folders ? vm.fetchFoldersNextPage() : vm.fetchFolderFilesNextPage(4));

    // One request for page 1 and one for the page that brought nothing new. The other seven calls
    // of the loop must stop before the network.
    QCOMPARE(m_server->requestCount(), size_t(2));
    // Still the two records of page 1: a repeated page must not add its ids a second time.
    QCOMPARE(folders ? vm.folders().size() : vm.folderFiles().size(), 2);
    QVERIFY(!(folders ? vm.hasFoldersNextPage() : vm.hasFolderFilesNextPage()));
    QVERIFY(!(folders ? vm.foldersModel() : vm.folderFilesModel())->hasMore());
}

void TestPublicFolderViewModel::firstPageDuringNextPageKeepsPageOne()
{
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200, foldersPage({1}, R"({"current_page":1,"last_page":3})"));
    LoopbackServer::Answer slow;
    slow.body = foldersPage({2}, R"({"current_page":2,"last_page":3})");
    slow.delay = 300ms;
    m_server->answerWhen("GET", kFolders, "page", "2", slow);
    PublicFolderViewModel vm;
    await(vm.fetchFolders());

    // The task is kept instead of awaited, so the slow page 2 stays under way while page 1 is
    // loaded again.
    QCoro::Task<> later = vm.fetchFoldersNextPage();
    QVERIFY(vm.isFoldersLoadingMore());
    // Waits until the request for page 2 has reached the server. Reloading earlier could overtake
    // it, and the late answer this test is about might not occur.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    await(vm.fetchFolders());
    QCOMPARE(folderIds(vm), (QList<qint64>{1}));
    // Lets the delayed answer come in before the lists are compared again; without this the checks
    // below could pass simply because page 2 had not arrived yet. A QCoro task can only be moved,
    // not copied.
    await(std::move(later));
    // The late page 2 was asked for the list before the reload; it is dropped.
    QCOMPARE(folderIds(vm), (QList<qint64>{1}));
    QCOMPARE(vm.foldersCurrentPage(), 1);
    QVERIFY(!vm.isFoldersLoading());
    QVERIFY(!vm.isFoldersLoadingMore());
}

// Page 2 carries a folder block with id 99 on purpose, so that the title changing while the user
// scrolls would show up as a wrong id.
void TestPublicFolderViewModel::folderContentReadsFolderBlockAndHasNextPage()
{
    m_server->answerJsonWhen("GET", kFiles, "page", "1", 200,
                             filesPage({1, 2}, itemPaging(1, true), R"({"id":4,"name":"Week 1","icon_path":"f.png"})"));
    m_server->answerJsonWhen("GET", kFiles, "page", "2", 200,
                             filesPage({3}, itemPaging(2, false), R"({"id":99,"name":"Other"})"));
    PublicFolderViewModel vm;
    await(vm.fetchFolderFiles(4));
    QVERIFY(vm.currentFolder());
    QCOMPARE(vm.currentFolder()->name, u"Week 1"_s);
    QCOMPARE(vm.currentFolderMap().value(u"iconPath"_s).toString(), u"f.png"_s);
    QCOMPARE(vm.filesPaging().totalItems, 45);
    QVERIFY(vm.hasFolderFilesNextPage());
    await(vm.fetchFolderFilesNextPage(4));
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("2"));
    // A next page's folder block is not read.
    QCOMPARE(vm.currentFolder()->id, 4);
    QCOMPARE(fileIds(vm), (QList<qint64>{1, 2, 3}));
    QVERIFY(!vm.folderFilesModel()->hasMore());
}

void TestPublicFolderViewModel::itemListEndsWhenTheServerSaysSo()
{
    // "total_pages" 5 does not matter: "has_next_page" false ends the list.
    m_server->answerJson("GET", kFiles, 200, filesPage({1}, R"({"page":1,"total_pages":5,"has_next_page":false})"));
    PublicFolderViewModel vm;
    await(vm.fetchFolderFiles(4));
    await(vm.fetchFolderFilesNextPage(4));
    QCOMPARE(m_server->requestCount(), size_t(1));

    // A missing "has_next_page" means no next page either.
    m_server->answerJson("GET", kFiles, 200, filesPage({1}, R"({"page":1,"total_pages":5})"));
    await(vm.fetchFolderFiles(4));
    QVERIFY(!vm.hasFolderFilesNextPage());
    // This answer has no folder block, so there is no current folder.
    QVERIFY(!vm.currentFolder());

    // The greatest page number has no page after it, whatever "has_next_page" says.
    m_server->answerJson("GET", kFiles, 200,
                         filesPage({1}, R"({"page":9223372036854775807,"total_pages":5,"has_next_page":true})"));
    // The page sent is 2^63 - 1, the largest signed 64-bit number, so adding one to get the next
    // page would overflow.
    await(vm.fetchFolderFiles(4));
    QCOMPARE(fileIds(vm), QList<qint64>{1});
    // Counted just before the call, so the check does not depend on how many requests the earlier
    // steps made.
    const size_t asked = m_server->requestCount();
    await(vm.fetchFolderFilesNextPage(4));
    QCOMPARE(m_server->requestCount(), asked);
    QVERIFY(!vm.folderFilesModel()->hasMore());
}

// The folder block and the paging are sound and only the file's id has the wrong type. The load
// must be marked failed and the list stay empty, yet the parts that could be read remain.
void TestPublicFolderViewModel::failedItemPageKeepsItsPaging()
{
    m_server->answerJson("GET", kFiles, 200,
                         R"({"data":{"folder":{"id":4,"name":"W"},"pagination":{"page":1,"has_next_page":true},"files":[{"id":"x"}]}})");
    PublicFolderViewModel vm;
    await(vm.fetchFolderFiles(4));
    QVERIFY(vm.folderFiles().isEmpty());
    QVERIFY(vm.folderFilesLoadFailed());
    // What was read before the failing item stays.
    QVERIFY(vm.currentFolder());
    QVERIFY(vm.hasFolderFilesNextPage());
    QVERIFY(!vm.isFolderFilesLoading());
}

void TestPublicFolderViewModel::quizSetsOfAFolder()
{
    m_server->answerJson(
        "GET", kQuizSets, 200,
        R"({"data":{"folder":{"id":4,"name":"W"},"quiz_sets":[{"id":5,"title":"Mock","icon_path":null,"question_count":40,"access_type":"all","status":"published"}],"pagination":{"page":1,"total_pages":1,"total_items":1,"has_next_page":false}}})");
    m_server->answerJson("GET", kFiles, 404, R"({"message":"Folder not found"})");
    PublicFolderViewModel vm;
    // Starts both lists and returns at once with both loading flags set, so there is no task to
    // await and the test polls the flags instead.
    vm.loadFolderContent(4);
    QVERIFY(vm.isFolderFilesLoading());
    QVERIFY(vm.isFolderQuizSetsLoading());
    // The two answers may come in either order, so both flags have to clear. The 404 for the files
    // must not harm the quiz sets.
    QTRY_VERIFY(!vm.isFolderFilesLoading() && !vm.isFolderQuizSetsLoading());
    QCOMPARE(vm.folderQuizSets().size(), 1);
    QCOMPARE(vm.folderQuizSets().first().title, u"Mock"_s);
    QCOMPARE(vm.folderQuizSets().first().questionCount, 40);
    QVERIFY(vm.folderFiles().isEmpty());
    QCOMPARE(vm.quizSetsPaging().totalItems, 1);
}

// The rows and the folder block that screens show hold the start of a very long name;
// the records, which the quiz player and the downloads read, keep it whole.
void TestPublicFolderViewModel::longNamesReachTheRowsClipped()
{
    const std::string longName(300 * 1024, 'n');
    const QString whole = QString::fromStdString(longName);
    // The expected text comes from the same helper rather than from a fixed length, so the test
    // keeps holding when the clip limit is changed.
    const QString shown = DisplayText::clipped(whole);
    m_server->answerJson("GET", kQuizSets, 200,
                         R"({"data":{"folder":{"id":4,"name":")" + longName + R"("},"quiz_sets":[{"id":5,"title":")"
                             + longName + R"("}],"pagination":{"page":1,"has_next_page":false}}})");
    m_server->answerJson("GET", kFiles, 200, filesPage({}, itemPaging(1, false), R"({"id":4,"name":")" + longName + R"("})"));
    m_server->answerJson("GET", kFolders, 200,
                         R"({"success":true,"data":{"folders":[{"id":1,"name":")" + longName + R"("}]}})");
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    await(vm.fetchFolderFiles(4));
    await(vm.fetchFolderQuizSets(4));
    QCOMPARE(vm.folders().size(), 1);
    QCOMPARE(vm.folderQuizSets().size(), 1);
    QCOMPARE(vm.folders().first().name, whole);
    QCOMPARE(vm.folderQuizSets().first().title, whole);
    QCOMPARE(vm.currentFolder()->name, whole);

    // roleNames maps role numbers to names, so key() looks up the number for a name, and the text
    // of the first row is read with it.
    const auto row = [](QAbstractItemModel *model, const QByteArray &role) {
        return model->data(model->index(0, 0), model->roleNames().key(role)).toString();
    };
    QCOMPARE(row(vm.foldersModel(), "name"), shown);
    QCOMPARE(row(vm.folderQuizSetsModel(), "title"), shown);
    QCOMPARE(vm.currentFolderMap().value(u"name"_s).toString(), shown);
}

// Names are pasted in without escaping, so they must not contain quotes or backslashes. The total
// of 4 fits the one caller, which sends two pages of two folders.
std::string namedFolders(const std::vector<std::pair<int, std::string>> &folders, int page, int lastPage)
{
    std::string list;
    // The explicit std::string is needed because the comma and the raw literal after it are both
    // plain character arrays, which cannot be added to each other.
    for (const auto &[id, name] : folders)
        list += std::string(list.empty() ? "" : ",") + R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"("})";
    return R"({"success":true,"data":{"folders":[)" + list + R"(],"pagination":{"current_page":)"
           + std::to_string(page) + R"(,"last_page":)" + std::to_string(lastPage) + R"(,"total":4}}})";
}

// Of the four folders, "Grammar" (1) and "Basic grammar" (3) contain "gram" in some case. Only the
// second has a blank in front of it, so " gram" leaves just 3.
void TestPublicFolderViewModel::folderSearchFiltersTheLoadedFolders_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("empty: every folder") << QString() << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("part of a name, any case") << u"GRAM"_s << QList<qint64>{1, 3};
    // The whole text counts: blanks are not trimmed.
    QTest::newRow("a leading blank") << u" gram"_s << QList<qint64>{3};
    QTest::newRow("nothing like it") << u"zzz"_s << QList<qint64>{};
}

void TestPublicFolderViewModel::folderSearchFiltersTheLoadedFolders()
{
    QFETCH(QString, search);
    QFETCH(QList<qint64>, shown);
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200,
                             namedFolders({{1, "Grammar"}, {2, "Listening"}}, 1, 2));
    m_server->answerJsonWhen("GET", kFolders, "page", "2", 200,
                             namedFolders({{3, "Basic grammar"}, {4, "Reading"}}, 2, 2));
    PublicFolderViewModel vm;
    await(vm.fetchFolders());
    // Set between the two pages, so the search has to filter both the folders already loaded and
    // those still to come.
    vm.searchFolders(search);
    // A next page comes in under the search too.
    await(vm.fetchFoldersNextPage());

    QList<qint64> ids;
    for (const PublicFolder &folder : vm.shownFolders())
        ids.append(folder.id);
    QCOMPARE(ids, shown);
    // The model's rows follow the search, while the loaded records compared next keep all four
    // folders.
    QCOMPARE(vm.foldersModel()->count(), shown.size());
    QCOMPARE(folderIds(vm), (QList<qint64>{1, 2, 3, 4}));
    // The search never asks the server.
    QCOMPARE(m_server->requestCount(), size_t(2));
    for (const auto &request : m_server->requests())
        QVERIFY(request.queryValue("search").empty());
}

void TestPublicFolderViewModel::contentPagesThatShowNothingStopAfterABound()
{
    // Every page brings new files, none of which the list shows.
    for (int page = 1; page <= 10; ++page) {
        // Page 1 has ids 10 and 11, page 10 has 100 and 101. No id comes twice, so the rule that
        // ends paging on repeated pages does not apply, and the server always says there is more.
        m_server->answerJsonWhen("GET", kFiles, "page", std::to_string(page), 200,
                                 filesPage({page * 10, page * 10 + 1}, itemPaging(page, true, 10)));
    }
    PublicFolderViewModel vm;
    // The first predicate decides about files and refuses each one; the second is for quiz sets
    // and plays no part here.
    vm.showOnly([](const PublicFile &) { return false; }, [](const PublicQuizSet &) { return true; });
    await(vm.fetchFolderFiles(4));
    // A view that its rows never fill reports after every load.
    for (int i = 0; i < 10; ++i) {
        // Reports through the model, as a view would, instead of calling the fetch directly.
        // Waiting for the load to finish keeps one report from falling into the load of the one
        // before.
        vm.folderFilesModel()->viewMoved(0, 0);
        QTRY_VERIFY(!vm.isFolderFilesLoadingMore());
    }

    QCOMPARE(vm.folderFilesModel()->count(), 0);
    // The first page plus kBarrenPageLimit further ones, with two files each. If the limit were 3,
    // that would be 4 requests and 8 files. The ten pages registered above leave room for a limit
    // of up to 9.
    QCOMPARE(vm.folderFiles().size(), 2 * (1 + PagedLoader<PublicFile>::kBarrenPageLimit));
    QCOMPARE(m_server->requestCount(), size_t(1 + PagedLoader<PublicFile>::kBarrenPageLimit));
    QVERIFY(!vm.folderFilesModel()->hasMore());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// meta-object code has to be included below, after the class definition.
OVIK_TEST_GUILESS_MAIN(TestPublicFolderViewModel)
#include "tst_public_folder_view_model.moc"
