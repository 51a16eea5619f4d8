/*
 * Runs the access control view model against a loopback HTTP server and checks what it sends, what
 * it keeps and what it tells the screen. A test registers canned answers by method and path,
 * starts a load or a change, then compares the requests the server saw with the resulting lists,
 * flags and banners. Much of it concerns paging: the block in an answer decides whether another
 * page is asked for, and a refresh starts again at page 1. The rest covers ticking items, granting
 * and revoking, and changing access types with slow, refusing or unreachable backends.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "view_model/access/access_control_view_model.h"

#include <QSignalSpy>
#include <set>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using ListKind = AccessControlViewModel::ListKind;

namespace {

// The user id 5 is part of these paths, so a load for another user would not match the answers
// registered under them.
const std::string kGrantedFiles = "/api/admin/users/5/files/granted";
const std::string kNotGrantedFiles = "/api/admin/users/5/files/not-granted";
const std::string kGrantedQuizSets = "/api/admin/users/5/quiz-sets/granted";
const std::string kNotGrantedQuizSets = "/api/admin/users/5/quiz-sets/not-granted";

// Builds one file record with the fields the parser needs; the id also goes into the name and the
// path, so fileJson(2) is "File 2" at storage/files/f2.pdf.
std::string fileJson(int id, int folderId = 3)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":"File )" + std::to_string(id)
           + R"(","file_path":"storage/files/f)" + std::to_string(id)
           + R"(.pdf","icon_path":null,"access_type":"private","status":"active","created_at":"2024-01-01","folder_id":)"
           + std::to_string(folderId) + R"(,"folder_name":"Folder","folder_icon_path":null})";
}

// The quiz set counterpart of fileJson. Its icon path is set rather than null, which lets a test
// check that an optional path arrives.
std::string quizSetJson(int id, int folderId = 3)
{
    return R"({"id":)" + std::to_string(id) + R"(,"folder_id":)" + std::to_string(folderId) + R"(,"name":"Quiz )"
           + std::to_string(id)
           + R"(","description":null,"icon_path":"icons/q.png","access_type":"private","status":"published","question_count":20,"total_questions":20,"duration_minutes":30,"passing_score":60,"is_published":true,"folder_name":"Folder","folder_icon_path":null})";
}

// Only the page number and has_next_page vary; the totals stay at 41 items and 3 pages. So
// paging(1, false) ends the list although the totals speak of more, which shows that has_next_page
// is what counts.
std::string paging(int page, bool hasNext)
{
    return R"({"page":)" + std::to_string(page) + R"(,"per_page":20,"total_items":41,"total_pages":3,"has_next_page":)"
           + (hasNext ? "true" : "false") + R"(,"has_prev_page":)" + (page > 1 ? "true" : "false") + "}";
}

// A success answer holding `items` under `key`, and the paging block when given.
std::string page(const std::string &key, const std::vector<std::string> &items, const std::string &pagination = {})
{
    std::string list;
    for (const std::string &item : items)
        list += (list.empty() ? "" : ",") + item;
    // No items give an empty array under the key, which is not the same as leaving the key out;
    // tests that need the key missing write their JSON by hand.
    std::string data = "\"" + key + "\":[" + list + "]";
    if (!pagination.empty())
        data += R"(,"pagination":)" + pagination;
    return R"({"success":true,"data":{"user_id":5,)" + data + "}}";
}

// Reduces records to their ids in list order, so a comparison also catches items that are out of
// place or doubled.
QList<qint64> idsOf(const QList<UserGrantedFile> &files)
{
    QList<qint64> ids;
    for (const UserGrantedFile &file : files)
        ids.append(file.id);
    return ids;
}

} // namespace

class TestAccessControlViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstLoadAsksPageOneOfEveryList();
    void nextLoadFollowsTheAnswer_data();
    void nextLoadFollowsTheAnswer();
    void exhaustedListSendsNothingUntilRefreshed();
    void refreshDuringNextPageKeepsOnlyTheNewPageOne();
    void secondLoadWhileOneRunsIsIgnored();
    void viewModelGoneWhileItsListLoads();
    void flagsTellWhichPageIsOnItsWay();
    void listModelOffersNextPageOnlyWhenTheBlockPromisesOne();
    void laterPageWithNothingEndsThePaging_data();
    void laterPageWithNothingEndsThePaging();
    void selectionsSetAndClear();
    void grantingSeveralItemsSendsOneRequestEach();
    void grantFailureNamesTheAction_data();
    void grantFailureNamesTheAction();
    void accessTypeChange_data();
    void accessTypeChange();
    void oneTypeChangeAtATimePerItem();

private:
    // Members are destroyed in reverse order of declaration, which matches the order cleanup()
    // uses.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<TestScreen> m_screen;
};

void TestAccessControlViewModel::init()
{
    // The server comes first because the environment is given its origin, the address the backend
    // calls then go to.
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    m_screen = std::make_unique<TestScreen>();
    // These two values come back in the requests as the session cookie and the X-CSRF-Token
    // header, which the first load test checks.
    m_env->secrets().values.insert(u"session"_s, u"sess-9"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"csrf-9"_s);
}

void TestAccessControlViewModel::cleanup()
{
    // Teardown runs against the order of init(): the screen and the environment go while the
    // server they were used with still exists.
    m_screen.reset();
    m_env.reset();
    m_server.reset();
}

void TestAccessControlViewModel::firstLoadAsksPageOneOfEveryList()
{
    // The four answers hold different numbers of items with different ids, so a list filled from
    // the wrong answer would show.
    m_server->answerJson("GET", kGrantedFiles, 200, page("files", {fileJson(1), fileJson(2)}, paging(1, false)));
    m_server->answerJson("GET", kNotGrantedFiles, 200, page("files", {fileJson(3)}, paging(1, false)));
    m_server->answerJson("GET", kGrantedQuizSets, 200, page("quiz_sets", {quizSetJson(4)}, paging(1, false)));
    m_server->answerJson("GET", kNotGrantedQuizSets, 200, page("quiz_sets", {}, paging(1, false)));

    AccessControlViewModel access;
    // A fresh instance has no paging block yet, so more may come: no refresh is needed.
    await(access.fetchAllUserGrantData(5));

    const auto requests = m_server->requests();
    QCOMPARE(requests.size(), size_t(4));
    // Paths are gathered in a set because the test does not fix the order in which the lists are
    // asked for. Four requests and four distinct paths together mean that each list was asked
    // exactly once.
    std::set<std::string> paths;
    for (const auto &request : requests) {
        paths.insert(request.path);
        QCOMPARE(request.queryValue("page"), std::string("1"));
        QCOMPARE(request.queryValue("per_page"), std::string("20"));
        // "/files/" occurs in the granted and the not-granted file paths alike; the other two
        // paths are quiz sets, which are filtered by "published" instead of "active".
        const bool files = request.path.find("/files/") != std::string::npos;
        QCOMPARE(request.queryValue("status"), std::string(files ? "active" : "published"));
        // Exactly page, per_page and status: an extra parameter would fail here.
        QCOMPARE(request.query.size(), size_t(3));
        QCOMPARE(request.header("Cookie"), std::string("OVIK_SESSION=sess-9"));
        QCOMPARE(request.header("X-CSRF-Token"), std::string("csrf-9"));
    }
    QCOMPARE(paths, (std::set<std::string>{kGrantedFiles, kNotGrantedFiles, kGrantedQuizSets, kNotGrantedQuizSets}));

    QCOMPARE(idsOf(access.grantedFiles()), (QList<qint64>{1, 2}));
    QCOMPARE(idsOf(access.notGrantedFiles()), (QList<qint64>{3}));
    QCOMPARE(access.grantedQuizSets().size(), 1);
    QCOMPARE(access.grantedQuizSets().first().questionCount, 20);
    // The path is kept as the backend sent it, not turned into a full address.
    QCOMPARE(access.grantedQuizSets().first().iconPath, std::optional<QString>(u"icons/q.png"_s));
    QVERIFY(access.notGrantedQuizSets().isEmpty());
    for (const ListKind kind : {ListKind::grantedFiles, ListKind::notGrantedFiles, ListKind::grantedQuizSets,
                                ListKind::notGrantedQuizSets}) {
        QVERIFY(!access.state(kind).isLoading);
        QVERIFY(!access.state(kind).isLoadingMore);
        QVERIFY(access.isExhausted(kind));
    }
    // The records reach QML through the list model's roles.
    PagedListModel *granted = access.grantedFilesModel();
    // Roles are looked up by name, as QML does, so the test does not depend on their numbers.
    const QHash<int, QByteArray> roles = granted->roleNames();
    QCOMPARE(granted->data(granted->index(1), roles.key("name")).toString(), u"File 2"_s);
    QCOMPARE(granted->data(granted->index(1), roles.key("folderId")).toLongLong(), 3);
}

void TestAccessControlViewModel::nextLoadFollowsTheAnswer_data()
{
    // Each row gives the answer to the first load and what must hold after it. The two outcomes to
    // keep apart are a load that failed, which may be tried again at page 1, and a load that
    // succeeded but brought nothing more, which ends the paging.
    QTest::addColumn<QString>("firstAnswer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<qint64>>("idsAfterFirst");
    QTest::addColumn<int>("secondPageAsked");
    QTest::addColumn<bool>("failed");

    // secondPageAsked 0: the list holds that nothing more follows and sends nothing.
    const QString more = QString::fromStdString(page("files", {fileJson(1), fileJson(2)}, paging(1, true)));
    QTest::newRow("has_next_page true: page 2 next") << more << 200 << QList<qint64>{1, 2} << 2 << false;
    QTest::newRow("no paging block: nothing more is promised")
        << QString::fromStdString(page("files", {fileJson(1)})) << 200 << QList<qint64>{1} << 0 << false;
    // An answer without data still counts as a successful load, so the failed flag stays off and
    // the list is treated as finished.
    QTest::newRow("success without data: nothing added, nothing asked again")
        << u"{\"success\":true}"_s << 200 << QList<qint64>{} << 0 << false;
    QTest::newRow("block without items: a first page with nothing ends the paging")
        << QString::fromStdString(R"({"success":true,"data":{"pagination":)" + paging(1, true) + "}}") << 200
        << QList<qint64>{} << 0 << false;
    // Item 2 lacks most of its fields. The good item 1 is dropped with it, and although the block
    // promises page 2, a page that adds nothing ends the paging.
    QTest::newRow("an item that does not parse drops the whole page")
        << QString::fromStdString(page("files", {fileJson(1), R"({"id":2,"name":"x"})"}, paging(1, true))) << 200
        << QList<qint64>{} << 0 << false;
    // 3.0 is a number with a fraction part in the JSON text, and the parser takes only an integer
    // as the folder id.
    QTest::newRow("a file folder id of 3.0 fails its page")
        << QString::fromStdString(page("files", {R"({"id":1,"name":"a","file_path":"p","icon_path":null,"access_type":"all","status":"active","created_at":"x","folder_id":3.0,"folder_name":"F"})"}))
        << 200 << QList<qint64>{} << 0 << false;
    // This block stops after per_page. Unlike a bad item, a bad block makes the whole load fail:
    // file 1 is not added and the next load asks for page 1 again.
    QTest::newRow("a paging block that does not parse fails the load: page 1 again")
        << QString::fromStdString(page("files", {fileJson(1)}, R"({"page":1,"per_page":20})")) << 200
        << QList<qint64>{} << 1 << true;
    // 9223372036854775807 is the greatest 64-bit signed value, so adding one for the next page
    // would overflow. The item is kept, but the list counts as exhausted despite has_next_page
    // being true.
    QTest::newRow("the greatest page number with more promised: nothing after it is asked")
        << QString::fromStdString(page("files", {fileJson(1)},
                                       R"({"page":9223372036854775807,"per_page":20,"total_items":41,"total_pages":3,"has_next_page":true,"has_prev_page":true})"))
        << 200 << QList<qint64>{1} << 0 << false;
    QTest::newRow("refused: nothing changes") << u"{\"success\":false,\"message\":\"no\"}"_s << 403
                                              << QList<qint64>{} << 1 << true;
    // The status is 200, so only the body shows that something other than the backend's JSON came
    // back.
    QTest::newRow("not JSON: nothing changes") << u"<html>"_s << 200 << QList<qint64>{} << 1 << true;
}

void TestAccessControlViewModel::nextLoadFollowsTheAnswer()
{
    QFETCH(QString, firstAnswer);
    QFETCH(int, status);
    QFETCH(QList<qint64>, idsAfterFirst);
    QFETCH(int, secondPageAsked);
    QFETCH(bool, failed);

    m_server->answerJson("GET", kGrantedFiles, status, firstAnswer.toStdString());
    AccessControlViewModel access;
    // The spy is attached before the load so that it also catches the notification sent at the
    // start.
    QSignalSpy changes(&access, &AccessControlViewModel::changed);
    await(access.fetchGrantedFiles(5));
    QCOMPARE(idsOf(access.grantedFiles()), idsAfterFirst);
    QCOMPARE(access.state(ListKind::grantedFiles).lastLoadFailed, failed);
    QVERIFY(!access.state(ListKind::grantedFiles).isLoading);
    // One notification when the load starts, one when it ends; no banner for list loads.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(m_screen->banners->rowCount(), 0);

    // Replaces the first answer on the same path. Rows with 0 expect no second request, so the max
    // only keeps the unused block at a valid page number.
    m_server->answerJson("GET", kGrantedFiles, 200,
                         page("files", {fileJson(9)}, paging(std::max(secondPageAsked, 1), false)));
    await(access.fetchGrantedFiles(5));
    // An exhausted list must leave the server's count at the one request of the first load and
    // keep its items.
    if (secondPageAsked == 0) {
        QCOMPARE(m_server->requestCount(), size_t(1));
        QVERIFY(access.isExhausted(ListKind::grantedFiles));
        QCOMPARE(idsOf(access.grantedFiles()), idsAfterFirst);
        return;
    }
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::to_string(secondPageAsked));
    // The new page is appended to what was there: {1, 2} becomes {1, 2, 9}, and after a failed
    // first load the empty list becomes {9}.
    QCOMPARE(idsOf(access.grantedFiles()), idsAfterFirst + QList<qint64>{9});
}

void TestAccessControlViewModel::exhaustedListSendsNothingUntilRefreshed()
{
    m_server->answerJson("GET", kNotGrantedQuizSets, 200, page("quiz_sets", {quizSetJson(1)}, paging(1, false)));
    AccessControlViewModel access;
    await(access.fetchNotGrantedQuizSets(5));
    QCOMPARE(m_server->requestCount(), size_t(1));

    // The spy starts after the first load, so it counts only what the second call does: with
    // nothing to load, not even a change is announced.
    QSignalSpy changes(&access, &AccessControlViewModel::changed);
    await(access.fetchNotGrantedQuizSets(5));
    QCOMPARE(m_server->requestCount(), size_t(1));
    QCOMPARE(changes.size(), 0);

    m_server->answerJson("GET", kNotGrantedQuizSets, 200,
                         page("quiz_sets", {quizSetJson(7), quizSetJson(8)}, paging(1, false)));
    // The true asks for a refresh, which goes past the exhausted state and asks for page 1.
    await(access.fetchNotGrantedQuizSets(5, true));
    QCOMPARE(m_server->requestCount(), size_t(2));
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("1"));
    // Two items, not three: the refreshed page replaces quiz set 1 instead of following it.
    QCOMPARE(access.notGrantedQuizSets().size(), 2);
    QCOMPARE(access.notGrantedQuizSets().first().id, 7);
}

void TestAccessControlViewModel::refreshDuringNextPageKeepsOnlyTheNewPageOne()
{
    m_server->answerJson("GET", kGrantedFiles, 200, page("files", {fileJson(1), fileJson(2)}, paging(1, true)));
    AccessControlViewModel access;
    await(access.fetchGrantedFiles(5));
    // Taken before the refresh to check, at the end, that replacing the list does not alter copies
    // handed out earlier.
    const QList<UserGrantedFile> before = access.grantedFiles();

    // Page 2 is slow; the refresh's page 1 answers at once.
    LoopbackServer::Answer slow;
    slow.body = page("files", {fileJson(3), fileJson(4)}, paging(2, true));
    slow.delay = 400ms;
    // Matching on the page parameter lets one path answer both requests differently, so the
    // refresh can overtake the next page.
    m_server->answerWhen("GET", kGrantedFiles, "page", "2", slow);
    m_server->answerJsonWhen("GET", kGrantedFiles, "page", "1", 200,
                             page("files", {fileJson(11), fileJson(12)}, paging(1, true)));

    QCoro::Task<> later = access.fetchGrantedFiles(5);
    // The flag is already set when the call returns, because the coroutine runs up to its first
    // wait before handing back the task.
    QVERIFY(access.state(ListKind::grantedFiles).isLoadingMore);
    // Waits until page 2 has reached the server; without this the refresh might start before the
    // request it is meant to overtake is on its way.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    await(access.fetchGrantedFiles(5, true));
    QCOMPARE(idsOf(access.grantedFiles()), (QList<qint64>{11, 12}));

    // The late page 2 belongs to the list before the refresh: it is dropped and leaves the
    // flags and the counter of the new list alone.
    await(std::move(later));
    // Had the late page been appended, the list would read 11, 12, 3, 4.
    QCOMPARE(idsOf(access.grantedFiles()), (QList<qint64>{11, 12}));
    QVERIFY(!access.state(ListKind::grantedFiles).isLoading);
    QVERIFY(!access.state(ListKind::grantedFiles).isLoadingMore);
    // The counter stays at 1, so the next load asks for page 2 of the new list rather than
    // skipping to page 3.
    QCOMPARE(access.grantedFilesModel()->currentPage(), 1);
    QVERIFY(access.canLoadNextPage(ListKind::grantedFiles));
    // A copy taken before the refresh still shows what it showed.
    QCOMPARE(idsOf(before), (QList<qint64>{1, 2}));
}

void TestAccessControlViewModel::secondLoadWhileOneRunsIsIgnored()
{
    LoopbackServer::Answer slow;
    slow.body = page("files", {fileJson(1)}, paging(1, true));
    // The delay keeps the first load running while the second call is made.
    slow.delay = 200ms;
    m_server->answer("GET", kGrantedFiles, slow);
    AccessControlViewModel access;
    QCoro::Task<> first = access.fetchGrantedFiles(5);
    // This call returns without a request of its own; it is the first task that brings the item.
    await(access.fetchGrantedFiles(5));
    await(std::move(first));
    QCOMPARE(m_server->requestCount(), size_t(1));
    QCOMPARE(idsOf(access.grantedFiles()), (QList<qint64>{1}));
}

void TestAccessControlViewModel::viewModelGoneWhileItsListLoads()
{
    // A page whose body takes about 20 seconds (cut off when the server stops), and no
    // deadline in between: only the view model's end can end its load.
    const ScopedTimings longer([](Timings &t) { t.request = 120s; });
    LoopbackServer::Answer trickling;
    // Spaces after the JSON keep the body valid while drawing it out: 400 bytes at 50 ms are 20
    // seconds.
    trickling.body = page("files", {fileJson(1)}, paging(1, false)) + std::string(400, ' ');
    trickling.trickle = 50ms;
    m_server->answer("GET", kGrantedFiles, trickling);
    auto access = std::make_unique<AccessControlViewModel>();
    // The task is held apart from the view model, so it can still be examined after the view model
    // is destroyed.
    QCoro::Task<> load = access->fetchGrantedFiles(5);
    // The view model must go while its request is at the server, not before it was sent.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));

    // The page and its view model went: the request is aborted and the load ends without
    // touching what is gone.
    access.reset();
    // QTRY_VERIFY gives up after 5 seconds by default, well before the body would be complete, so
    // passing means that the load was ended early.
    QTRY_VERIFY(load.isReady());
    await(std::move(load));
}

void TestAccessControlViewModel::flagsTellWhichPageIsOnItsWay()
{
    LoopbackServer::Answer slow;
    slow.body = page("files", {fileJson(1)}, paging(1, true));
    slow.delay = 100ms;
    m_server->answer("GET", kGrantedFiles, slow);
    AccessControlViewModel access;
    QCoro::Task<> first = access.fetchGrantedFiles(5);
    // Checked right after the call, while the 100 ms delay still holds the answer back. A first
    // page sets isLoading, a later one isLoadingMore, and the two are not set together.
    QVERIFY(access.state(ListKind::grantedFiles).isLoading);
    QVERIFY(!access.state(ListKind::grantedFiles).isLoadingMore);
    QVERIFY(access.isAnyLoading());
    QVERIFY(access.grantedFilesModel()->isLoading());
    await(std::move(first));
    QVERIFY(!access.isAnyLoading());

    // The first answer promised more, so this call goes for the next page and sets the other flag.
    // The server repeats the same answer, which does not matter as only the flags are checked.
    QCoro::Task<> second = access.fetchGrantedFiles(5);
    QVERIFY(!access.state(ListKind::grantedFiles).isLoading);
    QVERIFY(access.state(ListKind::grantedFiles).isLoadingMore);
    // Only page-1 loads count as busy for the refresh buttons.
    QVERIFY(!access.isAnyLoading());
    await(std::move(second));
    QVERIFY(!access.grantedFilesModel()->isLoadingMore());
}

void TestAccessControlViewModel::listModelOffersNextPageOnlyWhenTheBlockPromisesOne()
{
    AccessControlViewModel access;
    PagedListModel *list = access.grantedFilesModel();
    QSignalSpy asks(list, &PagedListModel::nextPageRequested);
    // No block yet: the screens wait for the first load.
    QVERIFY(!list->hasMore());
    // Without a paging block the request for another page is swallowed, so the signal is not
    // emitted.
    list->fetchNextPage();
    QCOMPARE(asks.size(), 0);

    m_server->answerJson("GET", kGrantedFiles, 200, page("files", {fileJson(1)}, paging(1, true)));
    await(access.fetchGrantedFiles(5));
    QVERIFY(list->hasMore());
    m_server->answerJson("GET", kGrantedFiles, 200, page("files", {fileJson(2)}, paging(2, false)));
    // The list only signals that it wants a page; the view model does the load. No user is named
    // here, yet the request reaches the path of user 5, whom the earlier load was for.
    list->fetchNextPage();
    // There is no task to await for a load started by the list, so the test polls for the second
    // item and then for the flag.
    QTRY_COMPARE(access.grantedFiles().size(), 2);
    QTRY_VERIFY(!list->isLoadingMore());
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("2"));
    QVERIFY(!list->hasMore());
}

void TestAccessControlViewModel::laterPageWithNothingEndsThePaging_data()
{
    QTest::addColumn<QString>("laterAnswer");
    QTest::newRow("success with no list and no paging block") << u"{\"success\":true}"_s;
    // Files 1 and 2 are already in the list, so this page brings nothing new even though its block
    // promises more.
    QTest::newRow("the first page again")
        << QString::fromStdString(page("files", {fileJson(1), fileJson(2)}, paging(1, true)));
    // The block says that page 3 exists, but following it could go on without end if the pages
    // stay empty.
    QTest::newRow("an empty list whose block still promises more")
        << QString::fromStdString(page("files", {}, paging(2, true)));
}

void TestAccessControlViewModel::laterPageWithNothingEndsThePaging()
{
    QFETCH(QString, laterAnswer);
    // Page 1 keeps its answer for the refresh at the end, while page 2 gets the row's answer.
    m_server->answerJsonWhen("GET", kGrantedFiles, "page", "1", 200,
                             page("files", {fileJson(1), fileJson(2)}, paging(1, true)));
    m_server->answerJsonWhen("GET", kGrantedFiles, "page", "2", 200, laterAnswer.toStdString());
    AccessControlViewModel access;
    await(access.fetchGrantedFiles(5));

    // The folder page asks again while its rows do not fill the view: one more request, then none.
    for (int i = 0; i < 6; ++i) {
        // The list is chosen by its name as text, the form used from QML, and no task is returned.
        access.loadNextPage(u"grantedFiles"_s);
        // Waits for the load before asking again; otherwise a call could be ignored because one
        // was running, not because the paging had ended.
        QTRY_VERIFY(!access.state(ListKind::grantedFiles).isLoadingMore);
    }
    // Six calls add a single request to the first load: the one for page 2. The other five find
    // the list exhausted.
    QCOMPARE(m_server->requestCount(), size_t(2));
    QCOMPARE(idsOf(access.grantedFiles()), (QList<qint64>{1, 2}));
    QVERIFY(access.isExhausted(ListKind::grantedFiles));
    QVERIFY(!access.grantedFilesModel()->hasMore());

    // A refresh starts the paging again.
    await(access.refreshAllData(5));
    // Page 1 promises more, so after the refresh page 2 may be asked for again.
    QVERIFY(access.canLoadNextPage(ListKind::grantedFiles));
}

void TestAccessControlViewModel::selectionsSetAndClear()
{
    AccessControlViewModel access;
    access.setAccessTimes(u"3"_s);
    access.toggleFileSelection(7, true);
    // Unticking stores false and does not remove the entry.
    access.toggleFileSelection(7, false);
    access.toggleFileSelection(9, true);
    access.toggleQuizSetSelection(7, true);
    // The fallback is true on purpose: a missing entry would give true, so false proves that the
    // entry is there.
    QCOMPARE(access.fileSelections().value(7, true), false);
    QVERIFY(access.fileSelections().contains(7));
    QCOMPARE(access.selectedFileIds(), (QList<qint64>{9}));
    // Files and quiz sets with the same id do not collide.
    QCOMPARE(access.selectedQuizSetIds(), (QList<qint64>{7}));
    QVERIFY(!access.isFileSelected(7));
    QVERIFY(access.isQuizSetSelected(7));

    // Ids come in the order they were first ticked, not by value; a re-tick keeps its place.
    access.toggleFileSelection(4, true);
    access.toggleFileSelection(7, true);
    // File 7 was ticked first, then unticked, and returns to the front when ticked again: 7, 9, 4.
    QCOMPARE(access.selectedFileIds(), (QList<qint64>{7, 9, 4}));

    access.clearSelections();
    QVERIFY(access.fileSelections().isEmpty());
    QVERIFY(access.quizSetSelections().isEmpty());
    // Clearing drops the ticks but keeps the access times typed in by the user.
    QCOMPARE(access.accessTimes(), u"3"_s);
    access.toggleFileSelection(9, true);
    access.toggleFileSelection(7, true);
    // The old order went with the selections: 9 is ticked first this time and so comes before 7.
    QCOMPARE(access.selectedFileIds(), (QList<qint64>{9, 7}));
}

void TestAccessControlViewModel::grantingSeveralItemsSendsOneRequestEach()
{
    m_server->answerJson("POST", "/api/access/grant", 200, R"({"success":true,"message":"Access granted"})");
    AccessControlViewModel access;
    QSignalSpy changes(&access, &AccessControlViewModel::changed);
    await(access.grantAccess(m_screen->context(), u"grant"_s, 3, u"file"_s, 5));
    QVERIFY(!access.isGranting());
    // One notification when the grant starts and one when it ends, the same pattern as for a list
    // load.
    QCOMPARE(changes.size(), 2);
    await(access.grantAccess(m_screen->context(), u"grant"_s, 4, u"file"_s, 5));
    // Replaces the answer for the same path, so the two grants above succeed and the revoke below
    // is refused.
    m_server->answerJson("POST", "/api/access/grant", 404, R"({"success":false,"message":"No existing permission to revoke"})");
    await(access.grantAccess(m_screen->context(), u"revoke"_s, 8, u"quiz_set"_s, 5));

    const auto requests = m_server->requests();
    QCOMPARE(requests.size(), size_t(3));
    // Bodies are compared as text, so the order of the fields counts as well as their values.
    QCOMPARE(requests[0].body, std::string(R"({"user_id":5,"item_id":3,"item_type":"file","action":"grant"})"));
    QCOMPARE(requests[2].body, std::string(R"({"user_id":5,"item_id":8,"item_type":"quiz_set","action":"revoke"})"));
    QCOMPARE(requests[2].header("X-CSRF-Token"), std::string("csrf-9"));
    const auto &banners = m_screen->banners->banners();
    // One banner per request, in the order of the calls. The refusal comes with status 404, yet
    // its banner shows the backend's own message and not a connection error.
    QCOMPARE(banners.size(), 3);
    QCOMPARE(banners[0].title, u"Success"_s);
    QCOMPARE(banners[0].message, u"Access granted"_s);
    QCOMPARE(banners[2].title, u"Error"_s);
    QCOMPARE(banners[2].message, u"No existing permission to revoke"_s);
    // Granting leaves the lists and the selections alone.
    QVERIFY(access.grantedFiles().isEmpty());
}

void TestAccessControlViewModel::grantFailureNamesTheAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("grant") << u"grant"_s << u"Error granting access: No internet Connection"_s;
    QTest::newRow("revoke, the word used as it stands")
        << u"revoke"_s << u"Error revokeing access: No internet Connection"_s;
}

void TestAccessControlViewModel::grantFailureNamesTheAction()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    // Nothing answers on a closed port, so the call ends without any response from a backend,
    // which is the case these messages are for.
    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    AccessControlViewModel access;
    await(access.grantAccess(m_screen->context(), action, 3, u"file"_s, 5));
    QVERIFY(!access.isGranting());
    QCOMPARE(m_screen->banners->banners().size(), 1);
    QCOMPARE(m_screen->banners->banners().first().message, message);
}

void TestAccessControlViewModel::accessTypeChange_data()
{
    // Files and quiz sets go through separate methods and paths but must behave alike, so the rows
    // come in pairs. An empty banner column means that no banner may appear.
    QTest::addColumn<bool>("quizSet");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<bool>("unreachable");

    QTest::newRow("file accepted: no banner") << false << 200 << u"{\"success\":true}"_s << QString() << false;
    QTest::newRow("quiz set accepted: no banner") << true << 200 << u"{\"success\":true}"_s << QString() << false;
    // A refusal shows the backend's message word for word, without the prefix that a failed
    // connection gets.
    QTest::newRow("file refused: the backend's message")
        << false << 422 << u"{\"success\":false,\"message\":\"The access_type is invalid.\"}"_s
        << u"The access_type is invalid."_s << false;
    // Status 200 does not make it a success: the success field decides, and with no message the
    // default failure text is shown.
    QTest::newRow("quiz set refused without a message") << true << 200 << u"{\"success\":false}"_s
                                                        << u"Operation failed"_s << false;
    // Status and answer play no part here, because the request goes to a closed port and does not
    // reach the server.
    QTest::newRow("file, no connection") << false << 0 << QString()
                                         << u"Failed to update file access type: No internet Connection"_s << true;
    QTest::newRow("quiz set, no connection")
        << true << 0 << QString() << u"Failed to update quiz set access type: No internet Connection"_s << true;
}

void TestAccessControlViewModel::accessTypeChange()
{
    QFETCH(bool, quizSet);
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(QString, banner);
    QFETCH(bool, unreachable);
    // The item id 12 goes into the path. The folder id 3 given to the calls is neither in the path
    // nor in the body.
    const std::string path = quizSet ? "/api/admin/quiz-sets/12/access-type" : "/api/admin/files/12/access-type";
    m_server->answerJson("POST", path, status, answer.toStdString());
    if (unreachable)
        QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    AccessControlViewModel access;
    if (quizSet)
        await(access.updateQuizSetAssignType(m_screen->context(), nullptr, 3, 12, u"logged_in"_s));
    else
        await(access.updateFileAssignType(m_screen->context(), nullptr, 3, 12, u"logged_in"_s));
    if (!unreachable) {
        QCOMPARE(m_server->lastRequest().path, path);
        // The body carries the new type and nothing else; the item is known from the path.
        QCOMPARE(m_server->lastRequest().body, std::string(R"({"access_type":"logged_in"})"));
    }
    if (banner.isEmpty()) {
        QCOMPARE(m_screen->banners->rowCount(), 0);
    } else {
        QCOMPARE(m_screen->banners->rowCount(), 1);
        QCOMPARE(m_screen->banners->banners().first().message, banner);
    }
}

void TestAccessControlViewModel::oneTypeChangeAtATimePerItem()
{
    // A deadline of 100 ms against an answer after 500 ms leaves about 400 ms in which the
    // deadline has passed but the change is still open.
    const ScopedTimings shorter([](Timings &t) { t.request = 100ms; });
    LoopbackServer::Answer late;
    late.body = R"({"success":true,"message":"Updated"})";
    late.delay = 500ms;
    m_server->answer("POST", "/api/admin/files/12/access-type", late);
    // The quiz set has the same id as the file, so a mark kept by id alone would mix the two up.
    m_server->answerJson("POST", "/api/admin/quiz-sets/12/access-type", 200, R"({"success":true})");
    m_server->answerJson("GET", "/api/folders/3/files", 200,
                         R"({"success":true,"data":{"files":[],"pagination":{"total_items":0,"total_pages":1}}})");
    // Collects the bodies sent to one path, so the change requests can be counted apart from the
    // folder reloads on the same server.
    const auto sentTo = [&](const std::string &path) {
        std::vector<std::string> bodies;
        for (const auto &request : m_server->requests())
            if (request.path == path)
                bodies.push_back(request.body);
        return bodies;
    };
    AccessControlViewModel access;
    FolderFilesViewModel files;
    QSignalSpy changing(&access, &AccessControlViewModel::typeChangesChanged);

    // The task is kept and not awaited, so the change stays open through the checks below. The
    // files view model is passed in so that its folder can be loaded again.
    auto first = access.updateFileAssignType(m_screen->context(), &files, 3, 12, u"private"_s);
    QVERIFY(access.isFileTypeChanging(12));
    QCOMPARE(access.changingFileIds(), QVariantList{qint64(12)});
    // A second change of the same file while the first is on its way sends nothing...
    await(access.updateFileAssignType(m_screen->context(), &files, 3, 12, u"logged_in"_s));
    // ...while another item changes on its own.
    await(access.updateQuizSetAssignType(m_screen->context(), nullptr, 3, 12, u"all"_s));
    QCOMPARE(sentTo("/api/admin/quiz-sets/12/access-type").size(), size_t(1));
    // The quiz set's finished change must not clear the mark of the file with the same id.
    QVERIFY(access.isFileTypeChanging(12));

    // Past the deadline the screen hears that no answer has come yet, and nothing is
    // reported as failed.
    QTRY_COMPARE(m_screen->banners->rowCount(), 1);
    QCOMPARE(m_screen->banners->banners().first().kind, BannerHost::Kind::Error);
    QCOMPARE(m_screen->banners->banners().first().message,
             u"No answer from the server yet: the new access type shows once it confirms the change"_s);
    // Passing the deadline does not release the file: a second change now could cross with the
    // first, whose outcome is still unknown.
    QVERIFY(access.isFileTypeChanging(12));
    // No reload yet, since the backend has not confirmed the change and the list would have
    // nothing new to show for certain.
    QVERIFY(sentTo("/api/folders/3/files").empty());

    // The late answer is taken: the folder's list loads again to show the new type.
    await(std::move(first));
    QVERIFY(!access.isFileTypeChanging(12));
    QVERIFY(access.changingFileIds().isEmpty());
    // Only "private" was sent; the "logged_in" change made in the meantime was ignored, not queued
    // for later.
    QCOMPARE(sentTo("/api/admin/files/12/access-type"), std::vector<std::string>{R"({"access_type":"private"})"});
    // Polled, because the reload's request may reach the server only after the change's own task
    // has ended.
    QTRY_COMPARE(sentTo("/api/folders/3/files").size(), size_t(1));
    // The late success adds no banner of its own, even though its answer carries the message
    // "Updated".
    QCOMPARE(m_screen->banners->rowCount(), 1);
    // At least four: the file and the quiz set each enter and leave the set of changing items.
    QVERIFY(changing.count() >= 4);

    // Once the answer is in, the file can change again.
    m_server->answerJson("POST", "/api/admin/files/12/access-type", 200, R"({"success":true})");
    await(access.updateFileAssignType(m_screen->context(), &files, 3, 12, u"all"_s));
    // Two in total: the first "private" and this "all".
    QCOMPARE(sentTo("/api/admin/files/12/access-type").size(), size_t(2));
}

OVIK_TEST_GUILESS_MAIN(TestAccessControlViewModel)
#include "tst_access_control_view_model.moc"
