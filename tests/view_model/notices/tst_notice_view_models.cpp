/*
 * Runs the notice view models against a local HTTP server and checks both the requests that arrive
 * and the list, form, paging and banner state left behind. Each test registers canned answers by
 * method and path, awaits a view model call made with the screen's context, and then reads what
 * the server recorded. Registering a new answer for the same path replaces the old one, which is
 * how a test steps from one page or search to the next. The server, environment, screen and
 * temporary directory are rebuilt around every test, so request counts and banners start from
 * nothing. Tests that involve searching also override the debounce time, either to keep the
 * delayed request out of the way or to make it come soon.
 */
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "view_model/notices/admin_notice_view_model.h"
#include "view_model/notices/notice_view_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A notice list answer: the notices with these ids and titles, and a paging block.
std::string page(const std::vector<std::pair<int, std::string>> &notices, const std::string &pagination)
{
    // Starts as an explicit array so that page({}, ...) still gives "notices" an empty list; a
    // default Json value would be null.
    Json list = Json::array();
    for (const auto &[id, title] : notices)
        list.push_back({{"id", id}, {"title", title}, {"content", "Body of " + title}});
    // The paging text is parsed before it is inserted, so "{}" becomes an empty object and "null"
    // a JSON null instead of a quoted string.
    return Json{{"success", true}, {"data", {{"notices", list}, {"pagination", Json::parse(pagination)}}}}.dump();
}

// Keeps the list's order, so comparing the result checks the order of the notices as well as their
// presence.
QStringList titles(const QList<NoticeModel> &notices)
{
    QStringList list;
    for (const NoticeModel &notice : notices)
        list.append(notice.titleText());
    return list;
}

// Gives "title: message", for example "Error: Try later", or a null string when no banner was
// shown. It looks at the last banner alone, so tests that care about the number check the count
// themselves.
QString lastBanner(const TestScreen &screen)
{
    const auto &banners = screen.banners->banners();
    return banners.isEmpty() ? QString() : banners.constLast().title + u": "_s + banners.constLast().message;
}

// Goes through fromJson() so that a test notice gets its ids and attachments by parsing, not by
// fields set by hand.
NoticeModel noticeWith(const char *text)
{
    return NoticeModel::fromJson(json(text));
}

// Rows 0 and 1 have the ids 4 and 9, rows 2 and 3 have none; the removal tests depend on this
// layout. The attachment ids are JSON numbers here but are compared as the strings "4" and "9"
// later.
const char *kEdited = R"({"id":"12","title":"Exam","content":"Room 3","attachments":[
    {"id":4,"file_name":"a.pdf"},{"id":9,"file_name":"b.png"},{"file_name":"loose-1.txt"},{"file_name":"loose-2.txt"}]})";

} // namespace

// The reader's notice list and the administrator's notice changes, against a real
// loopback server: what goes over the wire and what the lists hold afterwards.
class TestNoticeViewModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see one another's requests or banners.
    void init();
    void cleanup();

    // Qt Test does not run a slot ending in _data as a test; it calls it to fill the table for the
    // slot of the same name without the suffix.
    void listUrl_data();
    void listUrl();
    void sessionHeadersOnlyWhenStored();
    void firstPage_data();
    void firstPage();
    void failedFirstPageEmptiesTheList_data();
    void failedFirstPageEmptiesTheList();
    void furtherPagesAppendUntilTheLast();
    void failedFurtherPageKeepsTheList();
    void localFilterThenOneDebouncedSearch();
    void debouncedSearchNeedsItsScreen();
    void supersededSearchAnswersAreDropped();
    void furtherPageOfAnOldSearchIsDropped();

    void createSendsTextsThenFilesInOrder();
    void createRefusedKeepsTheForm();
    void createWithUnreadableFileShowsTheError();
    void validationSendsNothing_data();
    void validationSendsNothing();
    void updateNamesRemovedAttachments_data();
    void updateNamesRemovedAttachments();
    void attachmentWithoutIdCannotBeRemoved();
    void refusedUpdateReportsNothingItself();
    void deleteEncodesTheIdAndReloads_data();
    void deleteEncodesTheIdAndReloads();
    void pickedFiles();

private:
    // Returns the full path of the written file, or a null string if it could not be opened.
    [[nodiscard]] QString tempFile(const QString &name, const QByteArray &bytes);

    // These four are held through pointers and an optional so that init() can build them anew and
    // cleanup() can choose the order in which they go.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<TestScreen> m_screen;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The order matters: the environment is given the server's origin, so the server has to exist
// first.
void TestNoticeViewModels::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    // A failure here returns before the screen and the directory exist. Qt Test then skips the
    // test function, so no test runs with a null m_screen.
    QVERIFY(m_env->isReady());
    m_screen = std::make_unique<TestScreen>();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Takes things down users first: the screen, then the environment, then the server whose origin
// the environment was given. The view models are locals of the test functions and are already gone
// by now.
void TestNoticeViewModels::cleanup()
{
    m_screen.reset();
    m_env.reset();
    m_server.reset();
    m_dir.reset();
}

// Writing the same name twice truncates the file and gives back the same path. The file is closed
// when the local QFile goes out of scope, so the bytes are on disk for whoever opens the path
// next.
QString TestNoticeViewModels::tempFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return file.fileName();
}

// The targets are compared as raw text, so these rows fix the order of the query parameters as
// well as their encoding.
void TestNoticeViewModels::listUrl_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<std::string>("target");
    const std::string base = "/api/notices?page=1&per_page=10&sort_by=created_at&sort_order=DESC";
    // The null string tells listUrl() not to call searchNotices() at all, while the next row does
    // call it with blanks. Both must give a URL without a search parameter.
    QTest::newRow("no search") << QString() << base;
    QTest::newRow("blanks only are no search") << u"   "_s << base;
    QTest::newRow("trimmed, lower-cased, space as plus") << u"  Exam Day "_s << base + "&search=exam+day";
    // Since a space is written as a plus, a literal plus has to become %2B or it would be read
    // back as a space. Likewise a bare & or # would end the value early.
    QTest::newRow("reserved characters encoded") << u"a&b=c#d+e"_s << base + "&search=a%26b%3Dc%23d%2Be";
    // Each syllable becomes its three UTF-8 bytes, percent-encoded, and the space between the
    // words is still a plus.
    QTest::newRow("Hangul") << u"시험 일정"_s << base + "&search=%EC%8B%9C%ED%97%98+%EC%9D%BC%EC%A0%95";
}

void TestNoticeViewModels::listUrl()
{
    QFETCH(QString, search);
    QFETCH(std::string, target);
    m_server->answerJson("GET", "/api/notices", 200, page({}, "{}"));
    NoticeViewModel notices;
    // With an hour's pause the delayed search that searchNotices() sets up cannot fire during the
    // test, so the one request counted below is the explicit fetch, which picks up the stored
    // term.
    const ScopedTimings debounce([](Timings &t) { t.noticeSearchDebounce = 1h; });
    if (!search.isNull())
        notices.searchNotices(search);
    await(notices.fetchNotices(m_screen->context()));
    QCOMPARE(m_server->requestCount(), size_t(1));
    QCOMPARE(m_server->lastRequest().target, target);
    // Compares the decoded value too, so the encoding is shown to be reversible: "  Exam Day "
    // goes out as exam+day and reads back as "exam day".
    if (!search.isNull())
        QCOMPARE(QString::fromStdString(m_server->lastRequest().queryValue("search")), search.trimmed().toLower());
}

void TestNoticeViewModels::sessionHeadersOnlyWhenStored()
{
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "A"}}, "{}"));
    NoticeViewModel notices;
    // A guest: no session stored, no session headers.
    await(notices.fetchNotices(m_screen->context()));
    QVERIFY(!m_server->lastRequest().hasHeader("Cookie"));
    QVERIFY(!m_server->lastRequest().hasHeader("X-CSRF-Token"));
    // A guest still gets the list; a missing session leaves out the headers but does not stop the
    // request.
    QCOMPARE(notices.filteredNotices().size(), 1);

    // The secrets are stored while the same view model lives on, so the headers have to be looked
    // up for each request and not once at construction.
    m_env->secrets().values.insert(u"session"_s, u"s-1"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"c-1"_s);
    await(notices.fetchNotices(m_screen->context()));
    QCOMPARE(m_server->lastRequest().header("Cookie"), std::string("OVIK_SESSION=s-1"));
    QCOMPARE(m_server->lastRequest().header("X-CSRF-Token"), std::string("c-1"));
}

// A view model that has read no paging values reports a total of 0, page 1 and last page 1;
// several rows below expect exactly those numbers.
void TestNoticeViewModels::firstPage_data()
{
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("last");
    const std::vector<std::pair<int, std::string>> two{{1, "First"}, {2, "Second"}};
    const QStringList both{u"First"_s, u"Second"_s};
    QTest::newRow("main keys") << page(two, R"({"total_count":21,"current_page":1,"total_pages":3})") << both << 21 << 1 << 3;
    QTest::newRow("alternative keys") << page(two, R"({"total":21,"current_page":1,"last_page":3})") << both << 21 << 1 << 3;
    // With both spellings present, total_count 5 beats total 9 and total_pages 2 beats last_page
    // 7.
    QTest::newRow("main keys win") << page(two, R"({"total_count":5,"total":9,"total_pages":2,"last_page":7})") << both << 5 << 1 << 2;
    // Fractions are cut, not rounded: 21.7 gives 21 and 3.9 gives 3.
    QTest::newRow("numbers truncated") << page(two, R"({"total":21.7,"current_page":1.0,"last_page":3.9})") << both << 21 << 1 << 3;
    QTest::newRow("no current page keeps it") << page(two, R"({"total":2,"last_page":1})") << both << 2 << 1 << 1;
    // Paging is read in the order total, current page, last page. The total of 30 is taken, the
    // string "1" stops the reading, and last_page 3 is never reached, so the last page stays 1 and
    // no further page is offered.
    QTest::newRow("wrong type stops the reading there")
        << page(two, R"({"total":30,"current_page":"1","last_page":3})") << both << 30 << 1 << 1;
    // The total stays 0 although two notices are shown: it comes from the paging block and is not
    // worked out from the length of the list.
    QTest::newRow("no paging block") << page(two, "null") << both << 0 << 1 << 1;
    QTest::newRow("data is the list") << std::string(R"({"success":true,"data":[{"id":1,"title":"First"},{"id":2,"title":"Second"}]})")
                                      << both << 0 << 1 << 1;
    QTest::newRow("list under data.data") << std::string(R"({"success":true,"data":{"data":[{"title":"First"}],"pagination":{"total":1}}})")
                                          << QStringList{u"First"_s} << 1 << 1 << 1;
    // The second notice has a string where its attachments should be, and that discards the valid
    // first one as well. The paging block is still read, so a total of 2 can stand beside an empty
    // list.
    QTest::newRow("one malformed notice empties the page")
        << std::string(R"({"success":true,"data":{"notices":[{"title":"First"},{"attachments":"x"}],"pagination":{"total":2}}})")
        << QStringList() << 2 << 1 << 1;
    QTest::newRow("notices not a list") << std::string(R"({"success":true,"data":{"notices":{"title":"x"}}})")
                                        << QStringList() << 0 << 1 << 1;
}

void TestNoticeViewModels::firstPage()
{
    QFETCH(std::string, answer);
    QFETCH(QStringList, shown);
    QFETCH(int, total);
    QFETCH(int, current);
    QFETCH(int, last);
    m_server->answerJson("GET", "/api/notices", 200, answer);
    NoticeViewModel notices;
    QSignalSpy changed(&notices, &NoticeViewModel::changed);
    await(notices.fetchNotices(m_screen->context()));
    QCOMPARE(titles(notices.filteredNotices()), shown);
    // The item model and the plain list are two views of the same result and must agree in length.
    QCOMPARE(notices.filteredModel()->count(), int(shown.size()));
    QCOMPARE(notices.totalCount(), total);
    QCOMPARE(notices.currentPage(), current);
    QCOMPARE(notices.lastPage(), last);
    // The row with page 1 of 3 must offer more, the rows with page 1 of 1 must not.
    QCOMPARE(notices.filteredModel()->hasMore(), current < last);
    QVERIFY(!notices.isLoading());
    // A first load emits changed() exactly twice, for the malformed answers as well as for the
    // good ones.
    QCOMPARE(changed.count(), 2);
    // A malformed page is not the user's fault: no banner.
    QVERIFY(m_screen->banners->banners().isEmpty());
}

// The last row has no status or body to serve, since with reachable set to false the request goes
// to a closed port instead.
void TestNoticeViewModels::failedFirstPageEmptiesTheList_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<std::string>("body");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("banner");
    QTest::newRow("backend message") << 500 << std::string(R"({"success":false,"message":"Database down"})") << true
                                     << u"Error: Database down"_s;
    // The success flag counts as well as the HTTP status: a 200 with success false is a failure
    // and shows the backend's message.
    QTest::newRow("success false on 200") << 200 << std::string(R"({"success":false,"message":"Not today"})") << true
                                          << u"Error: Not today"_s;
    // A failure to connect gets the prefix "Error fetching notices: ", while a message from the
    // backend is shown without it.
    QTest::newRow("unreachable") << 0 << std::string() << false << u"Error: Error fetching notices: No internet Connection"_s;
}

void TestNoticeViewModels::failedFirstPageEmptiesTheList()
{
    QFETCH(int, status);
    QFETCH(std::string, body);
    QFETCH(bool, reachable);
    QFETCH(QString, banner);
    NoticeViewModel notices;
    // One notice is loaded first, so that the emptiness checked at the end is the work of the
    // failed load and not just the starting state.
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "Old"}}, R"({"total":1})"));
    await(notices.fetchNotices(m_screen->context()));
    QCOMPARE(notices.filteredNotices().size(), 1);
    // Either the same path now answers with the failure, or the base URL is moved to a port with
    // no listener while the server itself keeps running.
    if (reachable)
        m_server->answerJson("GET", "/api/notices", status, body);
    else
        QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    await(notices.fetchNotices(m_screen->context()));
    QVERIFY(notices.notices().isEmpty());
    QVERIFY(notices.filteredNotices().isEmpty());
    // The total goes back to 0 together with the list, although the earlier load had set it to 1.
    QCOMPARE(notices.totalCount(), 0);
    QVERIFY(!notices.isLoading());
    QCOMPARE(lastBanner(*m_screen), banner);
}

void TestNoticeViewModels::furtherPagesAppendUntilTheLast()
{
    NoticeViewModel notices;
    // Answers are registered by path without the query, so every page shares one entry and each
    // page's body must be put in place before that page is requested.
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "A"}, {2, "B"}}, R"({"total":5,"current_page":1,"last_page":3})"));
    await(notices.fetchNotices(m_screen->context()));
    m_server->answerJson("GET", "/api/notices", 200, page({{3, "C"}, {4, "D"}}, R"({"total":5,"current_page":2,"last_page":3})"));
    await(notices.fetchNextPage(m_screen->context()));
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("2"));
    m_server->answerJson("GET", "/api/notices", 200, page({{5, "E"}}, R"({"total":5,"current_page":3,"last_page":3})"));
    // The list's own trigger asks the view model for the page after the current one.
    notices.filteredModel()->fetchNextPage();
    // The model's trigger returns nothing to await, so the test polls. It waits for the third
    // request first, because isLoadingMore() being false would not by itself prove that a load had
    // taken place.
    QTRY_COMPARE(m_server->requestCount(), size_t(3));
    QTRY_VERIFY(!notices.isLoadingMore());
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("3"));
    QCOMPARE(titles(notices.filteredNotices()), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
    QVERIFY(!notices.filteredModel()->hasMore());
    // At the last page nothing more is asked for.
    await(notices.fetchNextPage(m_screen->context()));
    notices.filteredModel()->fetchNextPage();
    QCOMPARE(m_server->requestCount(), size_t(3));
}

// Unlike a failed first page, a failed further page leaves what is already shown in place.
void TestNoticeViewModels::failedFurtherPageKeepsTheList()
{
    NoticeViewModel notices;
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "A"}}, R"({"total":2,"current_page":1,"last_page":2})"));
    await(notices.fetchNotices(m_screen->context()));
    m_server->answerJson("GET", "/api/notices", 503, R"({"success":false,"message":"Try later"})");
    await(notices.fetchNextPage(m_screen->context()));
    QCOMPARE(titles(notices.filteredNotices()), QStringList{u"A"_s});
    QCOMPARE(lastBanner(*m_screen), u"Error: Try later"_s);
    // The page number advances only on success. It stays 1 here, so the next call asks for page 2
    // again and skips nothing.
    QCOMPARE(notices.currentPage(), 1);
    QVERIFY(!notices.isLoadingMore());

    // The second failure is one of connection; its prefix, "Error loading more: ", differs from
    // the one used for a first page.
    QVERIFY(AppUrl::setBaseForTesting(u"http://127.0.0.1:%1"_s.arg(LoopbackServer::closedPort())));
    await(notices.fetchNextPage(m_screen->context()));
    QCOMPARE(lastBanner(*m_screen), u"Error: Error loading more: No internet Connection"_s);
    QCOMPARE(titles(notices.filteredNotices()), QStringList{u"A"_s});
}

void TestNoticeViewModels::localFilterThenOneDebouncedSearch()
{
    NoticeViewModel notices;
    // Long enough for both keystrokes to fall within one pause, short enough for the polling below
    // to see the search go out.
    const ScopedTimings debounce([](Timings &t) { t.noticeSearchDebounce = 50ms; });
    m_server->answerJson("GET", "/api/notices", 200,
                         page({{1, "Exam day"}, {2, "Holiday"}, {3, "New tracks"}}, R"({"total":3})"));
    await(notices.fetchNotices(m_screen->context()));
    // The backend's answer is registered before the first keystroke because the debounced request
    // later leaves on its own, with no call here to hook into. "Re-exam" was not in the first
    // load, so its appearance proves that the result came from the server.
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "Exam day"}, {7, "Re-exam"}}, R"({"total":2})"));

    // Title or content, lower-cased, at once; neither "Holiday" nor "Body of Holiday" holds an "e".
    notices.searchNotices(u"E"_s);
    QCOMPARE(titles(notices.filteredNotices()), (QStringList{u"Exam day"_s, u"New tracks"_s}));
    // The term is trimmed and lower-cased to "exam", which drops "New tracks": it matched the "e"
    // but holds no "exam".
    notices.searchNotices(u" EXAM"_s);
    QCOMPARE(titles(notices.filteredNotices()), QStringList{u"Exam day"_s});
    QCOMPARE(notices.searchQuery(), u"exam"_s);
    // Filtering narrows only the shown list; the loaded one keeps its three notices, so a later
    // term can bring them back.
    QCOMPARE(notices.notices().size(), 3);
    // Neither keystroke has sent anything yet; the single request is the load at the start.
    QCOMPARE(m_server->requestCount(), size_t(1));

    // The pause restarted with the second keystroke: one backend search, with the last term.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    QTRY_COMPARE(titles(notices.filteredNotices()), (QStringList{u"Exam day"_s, u"Re-exam"_s}));
    QCOMPARE(m_server->lastRequest().queryValue("search"), std::string("exam"));
    // Counted again after the result is in, so that a separate search for the first keystroke
    // would show up as a third request.
    QCOMPARE(m_server->requestCount(), size_t(2));

    // A term that matches nothing loaded narrows to nothing while the list stays.
    notices.searchNotices(u"zzz"_s);
    QVERIFY(notices.filteredNotices().isEmpty());
    QCOMPARE(notices.notices().size(), 2);
}

void TestNoticeViewModels::debouncedSearchNeedsItsScreen()
{
    NoticeViewModel notices;
    const ScopedTimings debounce([](Timings &t) { t.noticeSearchDebounce = 20ms; });
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "A"}}, "{}"));
    // searchNotices() takes no context, so this load is the only call in the test that hands the
    // view model a screen.
    await(notices.fetchNotices(m_screen->context()));
    m_screen->close();
    notices.searchNotices(u"a"_s);
    waitPast(Timings::current().noticeSearchDebounce, 3); // past the debounce: no search may be sent for a closed screen
    // The one request is the load made while the screen was open.
    QCOMPARE(m_server->requestCount(), size_t(1));
}

void TestNoticeViewModels::supersededSearchAnswersAreDropped()
{
    NoticeViewModel notices;
    // Keeps the two searches from also sending debounced requests, which would blur which answer
    // belongs to which load.
    const ScopedTimings debounce([](Timings &t) { t.noticeSearchDebounce = 1h; });
    LoopbackServer::Answer slow;
    slow.body = page({{1, "Old search"}}, R"({"total":1})");
    // The delay makes the answers cross: the newer search is answered at once while this one is
    // still held back.
    slow.delay = 400ms;
    m_server->answer("GET", "/api/notices", slow);
    notices.searchNotices(u"old"_s);
    // The task is kept and not awaited, so that a second load can start while the first is under
    // way.
    auto first = notices.fetchNotices(m_screen->context());
    // Waits until the server has taken the first request before the answer is replaced; otherwise
    // the old search could be served the new body.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));

    m_server->answerJson("GET", "/api/notices", 200, page({{2, "New search"}}, R"({"total":1})"));
    notices.searchNotices(u"new"_s);
    await(notices.fetchNotices(m_screen->context()));
    QCOMPARE(titles(notices.notices()), QStringList{u"New search"_s});

    // The old answer arrives last and is dropped; the newer load's state stays.
    await(std::move(first));
    QCOMPARE(titles(notices.notices()), QStringList{u"New search"_s});
    QVERIFY(!notices.isLoading());
}

void TestNoticeViewModels::furtherPageOfAnOldSearchIsDropped()
{
    NoticeViewModel notices;
    const ScopedTimings debounce([](Timings &t) { t.noticeSearchDebounce = 1h; });
    m_server->answerJson("GET", "/api/notices", 200, page({{1, "A"}}, R"({"total":2,"current_page":1,"last_page":2})"));
    await(notices.fetchNotices(m_screen->context()));

    // This time the late answer belongs to a further page, which would be appended and not replace
    // the list.
    LoopbackServer::Answer slow;
    slow.body = page({{2, "Old page 2"}}, R"({"total":2,"current_page":2,"last_page":2})");
    slow.delay = 400ms;
    m_server->answer("GET", "/api/notices", slow);
    auto further = notices.fetchNextPage(m_screen->context());
    // As with superseded searches, the slow request has to reach the server before its answer is
    // swapped below.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    QVERIFY(notices.isLoadingMore());

    m_server->answerJson("GET", "/api/notices", 200, page({{9, "New"}}, R"({"total":1,"current_page":1,"last_page":1})"));
    notices.searchNotices(u"new"_s);
    await(notices.fetchNotices(m_screen->context()));
    // Awaited last so that the late page has certainly been handled. Had it been accepted, the
    // list would read "New", "Old page 2" and the last page would be 2.
    await(std::move(further));
    QCOMPARE(titles(notices.notices()), QStringList{u"New"_s});
    QCOMPARE(notices.lastPage(), 1);
    // The flag has to drop even though the page it was raised for is thrown away.
    QVERIFY(!notices.isLoadingMore());
}

void TestNoticeViewModels::createSendsTextsThenFilesInOrder()
{
    m_env->secrets().values.insert(u"session"_s, u"admin-s"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"admin-c"_s);
    m_server->answerJson("POST", "/api/notices", 201, R"({"success":true,"message":"Notice created successfully","data":{"id":5}})");
    m_server->answerJson("GET", "/api/notices", 200, page({{5, "Hello"}}, R"({"total":1})"));
    AdminNoticeViewModel admin;
    admin.clearForm();
    // The return value counts accepted files. The third URL is the same path as the first and
    // still counts, so picks are not reduced to distinct files.
    QCOMPARE(admin.addPickedFiles({QUrl::fromLocalFile(tempFile(u"plan.PDF"_s, "%PDF-1")),
                                   QUrl::fromLocalFile(tempFile(u"data.xyz"_s, "XYZ")),
                                   QUrl::fromLocalFile(tempFile(u"plan.PDF"_s, "%PDF-1"))}),
             3);
    // Both texts carry surrounding blanks or line breaks; the parts checked below must hold just
    // "Hello" and "Body text".
    admin.setFormTexts(u"  Hello "_s, u"\n Body text \n"_s);
    QSignalSpy changed(&admin, &NoticeViewModel::changed);
    QVERIFY(await(admin.createNotice(m_screen->context())));

    // Holds a copy of the recorded requests, so the reference to the first one stays valid while
    // later checks run.
    const auto requests = m_server->requests();
    // One POST and then one GET: a successful create reloads the list by itself.
    QCOMPARE(requests.size(), size_t(2));
    const auto &post = requests.front();
    QCOMPARE(post.target, std::string("/api/notices"));
    QCOMPARE(post.header("Cookie"), std::string("OVIK_SESSION=admin-s"));
    QCOMPARE(post.header("X-CSRF-Token"), std::string("admin-c"));
    // Title and content make two parts and the three picked files make the rest.
    QCOMPARE(post.parts.size(), size_t(5));
    QCOMPARE(post.parts[0].name, std::string("title"));
    QCOMPARE(post.parts[0].content, std::string("Hello"));
    QCOMPARE(post.parts[1].name, std::string("content"));
    QCOMPARE(post.parts[1].content, std::string("Body text"));
    // All files share one field name, so only their position and file name tell them apart.
    for (size_t i = 2; i < 5; ++i)
        QCOMPARE(post.parts[i].name, std::string("attachment[]"));
    QCOMPARE(post.parts[2].filename, std::string("plan.PDF"));
    QCOMPARE(post.parts[2].contentType, std::string("application/pdf"));
    QCOMPARE(post.parts[2].content, std::string("%PDF-1"));
    // A suffix with no known type falls back to application/octet-stream; the file is sent all the
    // same.
    QCOMPARE(post.parts[3].filename, std::string("data.xyz"));
    QCOMPARE(post.parts[3].contentType, std::string("application/octet-stream"));
    // The same file picked twice goes twice.
    QCOMPARE(post.parts[4].filename, std::string("plan.PDF"));

    QCOMPARE(lastBanner(*m_screen), u"Success: Notice created successfully"_s);
    QCOMPARE(requests.back().method, std::string("GET"));
    QCOMPARE(titles(admin.filteredNotices()), QStringList{u"Hello"_s});
    // The texts are optionals, and a cleared form holds no value at all, which differs from
    // holding an empty string.
    QVERIFY(!admin.title() && !admin.content());
    QVERIFY(admin.newFiles().isEmpty());
    QVERIFY(!admin.isSubmitting());
    QVERIFY(changed.count() >= 2);
}

void TestNoticeViewModels::createRefusedKeepsTheForm()
{
    m_server->answerJson("POST", "/api/notices", 422, R"({"success":false,"message":"The title field is required."})");
    AdminNoticeViewModel admin;
    QVERIFY(admin.addPickedFiles({QUrl::fromLocalFile(tempFile(u"a.txt"_s, "A"))}) == 1);
    admin.setFormTexts(u"T"_s, u"C"_s);
    QVERIFY(!await(admin.createNotice(m_screen->context())));
    QCOMPARE(lastBanner(*m_screen), u"Error: The title field is required."_s);
    // The texts and the picked file survive the refusal, so the user can correct the form and send
    // it again.
    QCOMPARE(admin.title(), std::optional<QString>(u"T"_s));
    QCOMPARE(admin.newFiles().size(), 1);
    QVERIFY(!admin.isSubmitting());
    // Only the POST went out: a refused create does not reload the list.
    QCOMPARE(m_server->requestCount(), size_t(1));
}

void TestNoticeViewModels::createWithUnreadableFileShowsTheError()
{
    AdminNoticeViewModel admin;
    const QString path = tempFile(u"gone.pdf"_s, "X");
    QCOMPARE(admin.addPickedFiles({QUrl::fromLocalFile(path)}), 1);
    // The file disappears after it was picked, because addPickedFiles() would already turn away a
    // missing one. The error therefore arises when createNotice() reads it.
    QVERIFY(QFile::remove(path));
    admin.setFormTexts(u"T"_s, u"C"_s);
    QVERIFY(!await(admin.createNotice(m_screen->context())));
    // Only the prefix is compared; the reason that follows it is left open.
    QVERIFY2(lastBanner(*m_screen).startsWith(u"Error: Error creating notice: "_s), qPrintable(lastBanner(*m_screen)));
    // Files are read before anything is sent, so an unreadable one never leads to a half-filled
    // request.
    QCOMPARE(m_server->requestCount(), size_t(0));
    QVERIFY(!admin.isSubmitting());
    QCOMPARE(admin.newFiles().size(), 1);
}

void TestNoticeViewModels::validationSendsNothing_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("banner");
    QTest::newRow("blank title") << u"   "_s << u"Body"_s << u"Error: Title is required"_s;
    // Both texts are missing but only the title is reported, which shows that checking stops at
    // the first problem.
    QTest::newRow("title checked first") << u""_s << u""_s << u"Error: Title is required"_s;
    QTest::newRow("blank content") << u"Title"_s << u" \n\t"_s << u"Error: Content is required"_s;
}

void TestNoticeViewModels::validationSendsNothing()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, banner);
    AdminNoticeViewModel admin;
    admin.setFormTexts(title, content);
    QVERIFY(!await(admin.createNotice(m_screen->context())));
    // An update follows the same rules as a create. Here it does show a banner itself, unlike an
    // update that the backend refuses.
    QVERIFY(!await(admin.updateNotice(m_screen->context(), noticeWith(kEdited))));
    // One banner from the create and one from the update; together with the unchanged request
    // count this shows that both stopped before sending.
    QCOMPARE(m_screen->banners->banners().size(), 2);
    QCOMPARE(lastBanner(*m_screen), banner);
    QCOMPARE(m_server->requestCount(), size_t(0));
    // titleError() must be non-empty exactly when the banner is about the title: it is empty for
    // "Title" in the blank content row and filled in the other two.
    QCOMPARE(AdminNoticeViewModel::titleError(title).isEmpty(), !banner.contains(u"Title"_s));
}

void TestNoticeViewModels::updateNamesRemovedAttachments_data()
{
    QTest::addColumn<QStringList>("remove"); // attachment ids, in the order they are removed
    QTest::addColumn<QString>("field");      // null: no field at all
    QTest::addColumn<QStringList>("kept");
    const QStringList all{u"a.pdf"_s, u"b.png"_s, u"loose-1.txt"_s, u"loose-2.txt"_s};
    // The ids go out as one comma-separated value in the order of removal, 9 before 4, although 4
    // comes first in the notice.
    QTest::newRow("two removed, in removal order") << QStringList{u"9"_s, u"4"_s} << u"9,4"_s
                                                   << QStringList{u"loose-1.txt"_s, u"loose-2.txt"_s};
    // The null string stands for an absent field, so an update without removals must not send an
    // empty one.
    QTest::newRow("nothing removed sends no field") << QStringList() << QString() << all;
    // Removing 4 a second time changes nothing: it is named once and no other attachment is taken
    // off.
    QTest::newRow("removed twice, named once") << QStringList{u"4"_s, u"4"_s} << u"4"_s
                                               << QStringList{u"b.png"_s, u"loose-1.txt"_s, u"loose-2.txt"_s};
}

void TestNoticeViewModels::updateNamesRemovedAttachments()
{
    QFETCH(QStringList, remove);
    QFETCH(QString, field);
    QFETCH(QStringList, kept);
    m_server->answerJson("POST", "/api/notices/12", 200, R"({"success":true,"message":"Notice updated successfully"})");
    m_server->answerJson("GET", "/api/notices", 200, page({{12, "Exam"}}, R"({"total":1})"));
    AdminNoticeViewModel admin;
    const NoticeModel notice = noticeWith(kEdited);
    admin.setFormFromNotice(notice);
    QCOMPARE(admin.title(), std::optional<QString>(u"Exam"_s));
    QCOMPARE(admin.existingAttachments().size(), 4);
    // Each attachment carries nothing but its id, which shows that the id alone decides which row
    // is removed.
    for (const QString &id : remove) {
        NoticeAttachment attachment;
        attachment.id = id;
        admin.removeExistingAttachment(attachment);
    }
    QStringList names;
    for (const NoticeAttachment &attachment : admin.existingAttachments())
        names.append(attachment.displayName());
    QCOMPARE(names, kept);
    QVERIFY(admin.addPickedFiles({QUrl::fromLocalFile(tempFile(u"new.mp3"_s, "ID3"))}) == 1);
    admin.setFormTexts(u"Exam "_s, u"Room 4"_s);
    QVERIFY(await(admin.updateNotice(m_screen->context(), notice)));

    const auto post = m_server->requests().front();
    QCOMPARE(post.method, std::string("POST"));
    QCOMPARE(post.target, std::string("/api/notices/12"));
    std::vector<std::string> order;
    for (const auto &part : post.parts)
        order.push_back(part.name);
    // The server must see the texts first, then the removed ids if there are any, and the new
    // files last.
    std::vector<std::string> expected{"title", "content"};
    if (!field.isNull())
        expected.push_back("remove_attachment_ids[]");
    expected.push_back("attachment[]");
    QCOMPARE(order, expected);
    QCOMPARE(post.parts[0].content, std::string("Exam"));
    // When present, the removal field comes right after title and content, hence index 2.
    if (!field.isNull())
        QCOMPARE(QString::fromStdString(post.parts[2].content), field);
    QCOMPARE(post.parts.back().contentType, std::string("audio/mpeg"));
    // An update shows no banner of its own; the form reports it.
    QVERIFY(m_screen->banners->banners().isEmpty());
    // A successful update empties the attachment lists, so removals cannot carry over to the next
    // notice edited.
    QVERIFY(admin.existingAttachments().isEmpty() && admin.removedAttachmentIds().isEmpty());
    QCOMPARE(m_server->requests().back().method, std::string("GET"));
}

void TestNoticeViewModels::attachmentWithoutIdCannotBeRemoved()
{
    AdminNoticeViewModel admin;
    admin.setFormFromNotice(noticeWith(kEdited));
    QSignalSpy changed(&admin, &NoticeViewModel::changed);
    // Row 2 is the first of two attachments without an id: removing it would take both off
    // the list while the backend, never told, keeps them.
    QVERIFY(!admin.removeExistingAttachmentAt(2));
    // With four attachments the valid rows are 0 to 3, so 4 is just past the end.
    QVERIFY(!admin.removeExistingAttachmentAt(4));
    QVERIFY(!admin.removeExistingAttachmentAt(-1));
    QCOMPARE(admin.existingAttachments().size(), 4);
    QVERIFY(admin.removedAttachmentIds().isEmpty());
    // A refused removal leaves the state alone and emits nothing.
    QCOMPARE(changed.count(), 0);
    // Row 1 is b.png with id 9, so this removal can be named to the backend and goes through.
    QVERIFY(admin.removeExistingAttachmentAt(1));
    QCOMPARE(admin.removedAttachmentIds(), QStringList{u"9"_s});
    QCOMPARE(admin.existingAttachmentsModel()->count(), 3);
}

void TestNoticeViewModels::refusedUpdateReportsNothingItself()
{
    m_server->answerJson("POST", "/api/notices/12", 422, R"({"success":false,"message":"Attachment 3 does not belong"})");
    AdminNoticeViewModel admin;
    admin.setFormFromNotice(noticeWith(kEdited));
    QVERIFY(admin.removeExistingAttachmentAt(0));
    admin.setFormTexts(u"Exam"_s, u"Room"_s);
    QVERIFY(!await(admin.updateNotice(m_screen->context(), noticeWith(kEdited))));
    // A create shows the backend's refusal as a banner; an update leaves that to its caller.
    QVERIFY(m_screen->banners->banners().isEmpty());
    // The removal stays recorded after the refusal, and its attachment stays off the list, so
    // sending again would name it again.
    QCOMPARE(admin.removedAttachmentIds(), QStringList{u"4"_s});
    QCOMPARE(admin.existingAttachments().size(), 3);
    QVERIFY(!admin.isSubmitting());
    QCOMPARE(m_server->requestCount(), size_t(1));

    // A notice without an id has no URL: nothing is sent.
    QVERIFY(!await(admin.updateNotice(m_screen->context(), noticeWith(R"({"title":"x"})"))));
    QCOMPARE(m_server->requestCount(), size_t(1));
}

void TestNoticeViewModels::deleteEncodesTheIdAndReloads_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<std::string>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("plain id") << u"12"_s << std::string("/api/notices/12") << 200 << u"Success: Notice deleted successfully"_s << true;
    // Left as they are, the slashes would split the id into several path segments and the question
    // mark would start a query, so the request would reach a different URL. The dots need no
    // encoding once the slashes around them are encoded.
    QTest::newRow("id stays one segment") << u"a/../b?c"_s << std::string("/api/notices/a%2F..%2Fb%3Fc") << 200
                                          << u"Success: Notice deleted successfully"_s << true;
    QTest::newRow("refused") << u"12"_s << std::string("/api/notices/12") << 403 << u"Error: Admins only"_s << false;
}

void TestNoticeViewModels::deleteEncodesTheIdAndReloads()
{
    QFETCH(QString, id);
    QFETCH(std::string, target);
    QFETCH(int, status);
    QFETCH(QString, banner);
    QFETCH(bool, reloads);
    // The answer is registered under the decoded path, here /api/notices/a/../b?c, while the check
    // below compares the target exactly as it was sent.
    const std::string path = QUrl::fromPercentEncoding(QByteArray::fromStdString(target)).toStdString();
    m_server->answerJson("DELETE", path, status,
                         status == 200 ? R"({"success":true,"message":"Notice deleted successfully"})"
                                       : R"({"success":false,"message":"Admins only"})");
    m_server->answerJson("GET", "/api/notices", 200, page({}, R"({"total":0})"));
    AdminNoticeViewModel admin;
    NoticeModel notice;
    // An id is all that deleteNotice() needs from the notice.
    notice.id = id;
    await(admin.deleteNotice(m_screen->context(), notice));
    QCOMPARE(m_server->requests().front().method, std::string("DELETE"));
    QCOMPARE(m_server->requests().front().target, target);
    QCOMPARE(lastBanner(*m_screen), banner);
    // A successful delete is followed by a reload, which makes two requests; a refused one stops
    // at the DELETE.
    QCOMPARE(m_server->requestCount(), size_t(reloads ? 2 : 1));
    QVERIFY(!admin.isSubmitting());
}

void TestNoticeViewModels::pickedFiles()
{
    AdminNoticeViewModel admin;
    const QString a = tempFile(u"a.pdf"_s, "12345");
    const QString b = tempFile(u"b b.png"_s, "1");
    // Five URLs are offered and two accepted: the web address, the missing file and the directory
    // are passed over without stopping the rest, and the accepted ones keep their order.
    QCOMPARE(admin.addPickedFiles({QUrl::fromLocalFile(a), QUrl(u"https://example.org/x.pdf"_s),
                                   QUrl::fromLocalFile(m_dir->filePath(u"missing.pdf"_s)), QUrl::fromLocalFile(m_dir->path()),
                                   QUrl::fromLocalFile(b)}),
             2);
    QCOMPARE(admin.newFiles().size(), 2);
    QCOMPARE(admin.newFiles().at(0).name, u"a.pdf"_s);
    QCOMPARE(admin.newFiles().at(0).size, qint64(5));
    QCOMPARE(admin.newFiles().at(1).name, u"b b.png"_s);
    // Attached only after the first pick, so the counts below cover just the calls that follow.
    QSignalSpy changed(&admin, &NoticeViewModel::changed);
    QCOMPARE(admin.addPickedFiles({}), 0);
    // Two files are held, so index 2 is one past the end; it and -1 must be ignored without a
    // signal.
    admin.removeFile(2);
    admin.removeFile(-1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(admin.newFiles().size(), 2);
    // Taking out the first file moves "b b.png" from index 1 to 0, and this is the only call since
    // the spy was attached that emits changed().
    admin.removeFile(0);
    QCOMPARE(admin.newFiles().size(), 1);
    QCOMPARE(admin.newFiles().at(0).name, u"b b.png"_s);
    QCOMPARE(changed.count(), 1);
}

// The test class is defined in a .cpp file, so moc's output has to be included after it; Qt Test
// finds the test slots through that generated code.
OVIK_TEST_GUILESS_MAIN(TestNoticeViewModels)
#include "tst_notice_view_models.moc"
