/*
 * Runs the folder view model against a loopback HTTP server. Each test scripts the server's answer
 * for a method and path, drives the view model, then checks three sides of the result: the folder
 * lists and paging, the banners shown, and the requests the server recorded. A later answer for
 * the same method and path replaces the earlier one, which is how a test changes the server's mind
 * between calls. Calls ending in Async are awaited to their end; the others return at once and are
 * followed with QTRY checks. The fixture holds the server, screen and context, so it must outlive
 * the view model.
 */
#include "catalogue_test_helpers.h"
#include "quiet_wait.h"
#include "view_model/catalogue/updated_folder_view_model.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const std::string kFolders = "/api/folders";

// Items are spliced in as raw JSON, so a caller can pass several comma-separated objects or ones
// with wrong types. The total is independent of how many items are given; it is 20 unless a test
// cares about it.
std::string foldersPage(int currentPage, int lastPage, const std::string &items, int total = 20)
{
    return R"({"success":true,"data":{"folders":[)" + items + R"(],"pagination":{"total":)" + std::to_string(total)
        + R"(,"current_page":)" + std::to_string(currentPage) + R"(,"last_page":)" + std::to_string(lastPage) + "}}}";
}

QStringList names(const QList<FolderModelv2> &folders)
{
    QStringList result;
    for (const FolderModelv2 &folder : folders)
        result.append(folder.name.value_or(QStringLiteral("<none>")));
    return result;
}

} // namespace

class TestUpdatedFolderViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listUrl_data();
    void listUrl();
    void answers_data();
    void answers();
    void pagingFollowsTheAnswersPageNumber();
    void nextPageRefusedWhileLoadingOrOnLastPage();
    void failedNextPageKeepsTheList();
    void burstOfTypingSendsOneRequest();
    void noSearchRequestOnceTheScreenIsGone();
    void latestLoadDecides();
    void createBodies_data();
    void createBodies();
    void createWithoutNameSendsNothing();
    void createClearsFormAndSearchThenReloads();
    void renameAndDelete();
    void refusedChangesDoNotReload_data();
    void refusedChangesDoNotReload();
    void pickedIconIsJpegDataUri();
    void unreadableIconLeavesTheFormAlone();
    void clearFieldsDeletesOnlyOurCopy();

private:
    // Declared before the view model so that, even without cleanup, members are destroyed in
    // reverse order and the view model goes first.
    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<UpdatedFolderViewModel> m_vm;
};

void TestUpdatedFolderViewModel::init()
{
    // Qt Test calls init and cleanup around every data row as well as every plain test, so no
    // search text, banner or recorded request carries over from one row to the next.
    m_fixture = std::make_unique<CatalogueFixture>();
    m_vm = std::make_unique<UpdatedFolderViewModel>();
}

void TestUpdatedFolderViewModel::cleanup()
{
    // Reverse of init: the view model goes while the server and screen it worked with still exist.
    // After a test that has already reset it, this does nothing.
    m_vm.reset();
    m_fixture.reset();
}

void TestUpdatedFolderViewModel::listUrl_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("query");
    // The null string marks the row that never calls searchFolders; the URL then has no search
    // parameter at all.
    QTest::newRow("no search") << QString() << 1 << "?page=1&per_page=7&sort_by=created_at&sort_order=DESC";
    // The text is trimmed and lowercased before it is used: "  Math " becomes search=math.
    QTest::newRow("search") << "  Math " << 3 << "?page=3&per_page=7&sort_by=created_at&sort_order=DESC&search=math";
    // Reserved characters must be percent-encoded: & becomes %26, the space %20 and # %23. Left
    // raw, the & would end the search value after "a", and the # would turn the rest into a
    // fragment that is never sent.
    QTest::newRow("search with & and #") << "a&b #1" << 2
                                         << "?page=2&per_page=7&sort_by=created_at&sort_order=DESC&search=a%26b%20%231";
}

void TestUpdatedFolderViewModel::listUrl()
{
    QFETCH(QString, search);
    QFETCH(int, page);
    QFETCH(QString, query);
    // The search text is taken over at once, only its request is delayed, so the URL can be
    // checked right away without waiting or answering anything.
    if (!search.isNull())
        m_vm->searchFolders(search);
    QCOMPARE(m_vm->buildUrl(page), m_fixture->server->origin() + QStringLiteral("/api/folders") + query);
}

void TestUpdatedFolderViewModel::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("banners");

    // The full shape: 15 is the server's total over all pages, so it need not match the two
    // folders shown.
    QTest::newRow("object shape")
        << 200 << QByteArray(foldersPage(1, 3, R"({"id":1,"name":"A"},{"id":2,"name":"B"})", 15).c_str())
        << QStringList{u"A"_s, u"B"_s} << 3 << 15 << QStringList{};
    // Here "data" is the array itself. With no pagination object the last page stays 1 and the
    // total 0.
    QTest::newRow("bare list: no paging")
        << 200 << QByteArray(R"({"success":true,"data":[{"id":1,"name":"A"}]})") << QStringList{u"A"_s} << 1 << 0
        << QStringList{};
    // The second id is a string instead of a number. That one item discards the whole list, A
    // included, yet the paging of the same answer still counts: last page 2, total 9.
    QTest::newRow("one bad item empties the page, no banner")
        << 200 << QByteArray(foldersPage(1, 2, R"({"id":1,"name":"A"},{"id":"2","name":"B"})", 9).c_str())
        << QStringList{} << 2 << 9 << QStringList{};
    // The 7 spoils the list in the same way, although the item before it is valid. No pagination
    // is sent, so the defaults 1 and 0 remain.
    QTest::newRow("an item that is not an object")
        << 200 << QByteArray(R"({"success":true,"data":{"folders":[{"id":1},7]}})") << QStringList{} << 1 << 0
        << QStringList{};
    // The total is taken before the string in current_page stops the reading, so it becomes 4,
    // while last_page never gets to 5 and stays 1. The folders are not affected.
    QTest::newRow("paging of another type stops there")
        << 200
        << QByteArray(R"({"success":true,"data":{"folders":[{"name":"A"}],"pagination":{"total":4,"current_page":"1","last_page":5}}})")
        << QStringList{u"A"_s} << 1 << 4 << QStringList{};
    // Numbers are cut, not rounded: 8.9 gives 8 and 2.5 gives 2.
    QTest::newRow("fractional paging numbers keep their integer part")
        << 200
        << QByteArray(R"({"success":true,"data":{"folders":[],"pagination":{"total":8.9,"current_page":1,"last_page":2.5}}})")
        << QStringList{} << 2 << 8 << QStringList{};
    // The server's own message reaches the banner, behind the "Error: " prefix.
    QTest::newRow("refused") << 403 << QByteArray(R"({"success":false,"message":"Admins only"})") << QStringList{} << 1
                             << 0 << QStringList{u"Error: Admins only"_s};
    // A 200 status alone is not success; a body that cannot be parsed gets a fixed message and
    // leaves the list empty.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QStringList{} << 1 << 0
                              << QStringList{u"Error: Invalid JSON response from server"_s};
}

void TestUpdatedFolderViewModel::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, shown);
    QFETCH(int, lastPage);
    QFETCH(int, total);
    QFETCH(QStringList, banners);
    m_fixture->server->answerJson("GET", kFolders, status, body.toStdString());

    await(m_vm->fetchFoldersAsync(m_fixture->context()));

    QCOMPARE(names(m_vm->filteredFolders()), shown);
    // The list model is a second view of the same folders and has to agree with the plain list
    // after every kind of answer.
    QCOMPARE(m_vm->filteredFoldersModel()->count(), shown.size());
    QCOMPARE(m_vm->lastPage(), lastPage);
    QCOMPARE(m_vm->total(), total);
    QCOMPARE(m_fixture->banners(), banners);
    // Checked for failing answers too: a loading flag left set would block every later next page.
    QVERIFY(!m_vm->isLoading());
    const LoopbackServer::Request request = m_fixture->server->lastRequest();
    QCOMPARE(request.queryValue("page"), "1");
    QCOMPARE(request.queryValue("per_page"), "7");
    QCOMPARE(request.queryValue("sort_by"), "created_at");
    QCOMPARE(request.queryValue("sort_order"), "DESC");
    // The parameter has to be absent, not merely empty.
    QVERIFY(request.query.find("search") == request.query.end());
}

void TestUpdatedFolderViewModel::pagingFollowsTheAnswersPageNumber()
{
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 3, R"({"id":1,"name":"A"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(2, 3, R"({"id":2,"name":"B"})"));
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    QCOMPARE(m_vm->currentPage(), 2);

    // An answer without "current_page" leaves the page number, so the same page is asked
    // again; once it brings nothing new, the paging ends there.
    m_fixture->server->answerJson("GET", kFolders, 200,
                                  R"({"success":true,"data":{"folders":[{"id":3,"name":"C"}],"pagination":{"last_page":3}}})");
    // Asks for page 2 + 1 = 3. C is added to the list, but the page number stays at 2 because the
    // answer does not state one.
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    QCOMPARE(m_vm->currentPage(), 2);
    // Page 3 is asked again and C arrives a second time. It is not added twice, and this empty
    // gain is what ends the paging.
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    const auto requests = m_fixture->requestsTo("GET", kFolders);
    QCOMPARE(requests.size(), 4u);
    QCOMPARE(requests[1].queryValue("page"), "2");
    QCOMPARE(requests[2].queryValue("page"), "3");
    // The repeated 3 shows that the next page is worked out from the last page number the server
    // stated, not from a count of requests.
    QCOMPARE(requests[3].queryValue("page"), "3");
    QCOMPARE(names(m_vm->folders()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    QCOMPARE(m_vm->foldersModel()->count(), 3);
    QCOMPARE(m_vm->foldersModel()->currentPage(), 2);
    QVERIFY(!m_vm->foldersModel()->hasMore());
    // By numbers alone a page would be left, since 2 is below the last page 3. The paging has
    // ended all the same, so the count stays at four.
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    QCOMPARE(m_fixture->requestsTo("GET", kFolders).size(), 4u);
}

void TestUpdatedFolderViewModel::nextPageRefusedWhileLoadingOrOnLastPage()
{
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 1, R"({"id":1,"name":"A"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    // Created after the first load, so that only signals from the refused call are counted.
    QSignalSpy changes(m_vm.get(), &UpdatedFolderViewModel::changed);
    // Page 1 of 1: the call finishes without a signal and without a request.
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_fixture->server->requestCount(), 1u);

    // The list model asks the owner only while a page is left, and never while loading.
    LoopbackServer::Answer slow;
    slow.body = foldersPage(1, 3, R"({"id":1,"name":"A"})");
    slow.delay = 300ms;
    m_fixture->server->answer("GET", kFolders, slow);
    // Not awaited, so that the test can act while the answer is held back for 300 ms. The loading
    // flag is already set when the call returns.
    m_vm->fetchFolders(m_fixture->context());
    QVERIFY(m_vm->isLoading());
    // Drops the signals sent by the start of the load itself.
    changes.clear();
    // Both ways in are tried during the load: the view model's own call and the list model's,
    // which passes the wish on to its owner.
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    m_vm->filteredFoldersModel()->fetchNextPage();
    QCOMPARE(changes.count(), 0);
    QTRY_VERIFY(!m_vm->isLoading());
    // The first load and the slow one; neither refused attempt reached the server.
    QCOMPARE(m_fixture->server->requestCount(), 2u);
    // The same call now goes through, because the load is over and page 1 of 3 leaves more to
    // fetch.
    m_vm->filteredFoldersModel()->fetchNextPage();
    QTRY_COMPARE(m_fixture->server->requestCount(), 3u);
    QTRY_VERIFY(!m_vm->isFetchingMore());
    QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "2");
}

void TestUpdatedFolderViewModel::failedNextPageKeepsTheList()
{
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 3, R"({"id":1,"name":"A"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    m_fixture->server->answerJson("GET", kFolders, 500, R"({"message":"Database down"})");
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    // A next page that fails costs nothing already shown: A from page 1 stays.
    QCOMPARE(names(m_vm->folders()), QStringList{u"A"_s});
    QCOMPARE(m_fixture->banners(), QStringList{u"Error: Database down"_s});

    // Destroying the server makes its address unreachable while the view model keeps using it.
    // From here on the fixture's server pointer is null and must not be used.
    m_fixture->server.reset();
    await(m_vm->fetchNextPageAsync(m_fixture->context()));
    QCOMPARE(names(m_vm->folders()), QStringList{u"A"_s});
    QCOMPARE(m_fixture->banners().last(), u"Error: Error loading more folders: No internet Connection"_s);
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    // Unlike a failed next page, a failed load of the first page empties the list.
    QVERIFY(m_vm->folders().isEmpty());
    QCOMPARE(m_fixture->banners().last(), u"Error: Error fetching folders: No internet Connection"_s);
    // Both flags have to fall after a failure as well, or no further load of a next page could
    // start.
    QVERIFY(!m_vm->isFetchingMore());
    QVERIFY(!m_vm->isLoading());
}

void TestUpdatedFolderViewModel::burstOfTypingSendsOneRequest()
{
    m_fixture->server->answerJson("GET", kFolders, 200,
                                  foldersPage(1, 1, R"({"name":"Math 1"},{"name":"Reading"},{"name":"MATHS"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    // Forgets the initial load, so the counts below are about searching only.
    m_fixture->server->clearRequests();

    m_vm->searchFolders(QStringLiteral("  Ma"));
    QCOMPARE(m_vm->search(), u"ma"_s);
    // The folders already loaded are filtered at once and without regard to case, before any
    // request: "ma" keeps "Math 1" and "MATHS" and drops "Reading".
    QCOMPARE(names(m_vm->filteredFolders()), (QStringList{u"Math 1"_s, u"MATHS"_s}));
    m_vm->searchFolders(QStringLiteral("  Mat"));
    m_vm->searchFolders(QStringLiteral("  Math"));
    // Three changes in a row and still no request, since each is held back by the debounce.
    QCOMPARE(m_fixture->server->requestCount(), 0u);
    QTRY_COMPARE(m_fixture->server->requestCount(), 1u);
    QTRY_VERIFY(!m_vm->isLoading());
    waitPast(Timings::current().catalogueSearchDebounce, 2); // time for a second search request that must not come
    QCOMPARE(m_fixture->server->requestCount(), 1u);
    // The one request carries the last text typed, not the first, and starts again from page 1.
    QCOMPARE(m_fixture->server->lastRequest().queryValue("search"), "math");
    QCOMPARE(m_fixture->server->lastRequest().queryValue("page"), "1");

    // Clearing the search reloads too, without the parameter.
    m_vm->searchFolders(QString());
    QTRY_COMPARE(m_fixture->server->requestCount(), 2u);
    const auto last = m_fixture->server->lastRequest();
    QVERIFY(last.query.find("search") == last.query.end());
}

void TestUpdatedFolderViewModel::noSearchRequestOnceTheScreenIsGone()
{
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 1, R"({"name":"A"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    m_fixture->server->clearRequests();
    m_vm->searchFolders(QStringLiteral("a"));
    // Closes the screen while the search is still waiting out its debounce; the view model itself
    // is alive, so it has to notice the closing.
    m_fixture->screen->close();
    waitPast(Timings::current().catalogueSearchDebounce, 2); // past the debounce: no search may be sent for a closed screen
    QCOMPARE(m_fixture->server->requestCount(), 0u);

    // Nor when the view model went with its screen.
    m_vm->searchFolders(QStringLiteral("b"));
    // Destroys the view model with a search pending, so the delayed call must not run on an object
    // that no longer exists.
    m_vm.reset();
    waitPast(Timings::current().catalogueSearchDebounce, 2); // past the debounce: nor for a view model that went
    QCOMPARE(m_fixture->server->requestCount(), 0u);
}

void TestUpdatedFolderViewModel::latestLoadDecides()
{
    LoopbackServer::Answer slow;
    slow.body = foldersPage(1, 1, R"({"name":"Old"})");
    slow.delay = 400ms;
    m_fixture->server->answer("GET", kFolders, slow);
    m_vm->fetchFolders(m_fixture->context());
    // The first request must have reached the server before the answer is replaced below.
    // Otherwise both loads could be given "New" and the test would prove nothing.
    QTRY_COMPARE(m_fixture->server->requestCount(), 1u);
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 1, R"({"name":"New"})"));
    // A new load is accepted while another runs, unlike a next page, and takes its place.
    m_vm->fetchFolders(m_fixture->context());
    QTRY_COMPARE(names(m_vm->folders()), QStringList{u"New"_s});
    // The newer load alone settles the flag, although the 400 ms of the older answer may not have
    // passed yet.
    QVERIFY(!m_vm->isLoading());
    waitPast(slow.delay); // time for the superseded answer, which must not replace the list
    QCOMPARE(names(m_vm->folders()), QStringList{u"New"_s});
}

void TestUpdatedFolderViewModel::createBodies_data()
{
    // An invalid QVariant means the field is not given; a valid one may still hold an empty
    // string.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("icon");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("trimmed name only") << QVariant(QStringLiteral("  Grammar  ")) << QVariant()
                                       << QByteArray(R"({"name":"Grammar"})");
    // QVariant(QString()) is valid but empty, and the icon key is left out just as it is for an
    // invalid one.
    QTest::newRow("empty icon is not sent") << QVariant(QStringLiteral("G")) << QVariant(QString())
                                            << QByteArray(R"({"name":"G"})");
    // Bodies are compared byte for byte, so the order of the keys matters: name first, then icon.
    QTest::newRow("icon after the name") << QVariant(QStringLiteral("G")) << QVariant(QStringLiteral("data:x"))
                                         << QByteArray(R"({"name":"G","icon":"data:x"})");
    QTest::newRow("quote and unicode") << QVariant(QStringLiteral("\"한국어\"")) << QVariant()
                                       << QByteArray(R"({"name":"\"한국어\""})");
}

void TestUpdatedFolderViewModel::createBodies()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, icon);
    QFETCH(QByteArray, body);
    m_fixture->server->answerJson("POST", kFolders, 201, R"({"success":true,"message":"Folder created"})");
    m_vm->setFields(name, icon);
    QVERIFY(await(m_vm->addFolderAsync(m_fixture->context())));
    const auto posts = m_fixture->requestsTo("POST", kFolders);
    QCOMPARE(posts.size(), 1u);
    QCOMPARE(QByteArray::fromStdString(posts[0].body), body);
    QCOMPARE(posts[0].header("content-type"), "application/json");
    // Only the first banner is compared: a successful create goes on to reload the list, and this
    // test sets no answer for that GET.
    QCOMPARE(m_fixture->banners().first(), u"Success: Folder created"_s);
}

void TestUpdatedFolderViewModel::createWithoutNameSendsNothing()
{
    QSignalSpy changes(m_vm.get(), &UpdatedFolderViewModel::changed);
    // A name of spaces only counts as no name, even with an icon given.
    m_vm->setFields(QStringLiteral("   "), QStringLiteral("data:x"));
    changes.clear();
    QVERIFY(!await(m_vm->addFolderAsync(m_fixture->context())));
    m_vm->setFields(QVariant(), QVariant());
    // This folder has no id either, but the missing name is what gets reported.
    QVERIFY(!await(m_vm->editFolderAsync(m_fixture->context(), FolderModelv2{})));
    QCOMPARE(m_fixture->server->requestCount(), 0u);
    QCOMPARE(m_fixture->banners(), (QStringList{u"Error: Folder name is required"_s, u"Error: Folder name is required"_s}));
    // Counted since the clear above, with one setFields call in between: the refused calls send no
    // signal of their own.
    QCOMPARE(changes.count(), 1);
}

void TestUpdatedFolderViewModel::createClearsFormAndSearchThenReloads()
{
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 1, R"({"name":"Alpha"},{"name":"Beta"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    m_vm->searchFolders(QStringLiteral("alp"));
    // The initial load plus the debounced search. Waiting for both keeps the later count of three
    // exact.
    QTRY_COMPARE(m_fixture->requestsTo("GET", kFolders).size(), 2u);
    QTRY_VERIFY(!m_vm->isLoading());

    m_fixture->server->answerJson("POST", kFolders, 200, R"({"success":true,"message":"Created"})");
    m_vm->setFields(QStringLiteral("Gamma"), QVariant());
    // The awaited call ends only after the reload, so the list and the third GET can be checked
    // without further waiting.
    QVERIFY(await(m_vm->addFolderAsync(m_fixture->context())));
    QVERIFY(!m_vm->name());
    QCOMPARE(m_vm->search(), QString());
    const auto gets = m_fixture->requestsTo("GET", kFolders);
    QCOMPARE(gets.size(), 3u);
    // The search is cleared before the reload is sent; otherwise the new folder could be hidden by
    // the old search.
    QVERIFY(gets[2].query.find("search") == gets[2].query.end());
    // Beta was filtered out by "alp" and is back now that the filter is gone.
    QCOMPARE(names(m_vm->filteredFolders()), (QStringList{u"Alpha"_s, u"Beta"_s}));
}

void TestUpdatedFolderViewModel::renameAndDelete()
{
    m_fixture->server->answerJson("GET", kFolders, 200, foldersPage(1, 1, R"({"id":5,"name":"Old"})"));
    await(m_vm->fetchFoldersAsync(m_fixture->context()));
    // A copy, not a reference, because the rename below reloads the list this folder came from.
    const FolderModelv2 folder = m_vm->folders().first();

    // Renaming is a POST to the folder's own URL, while creating posts to the list URL.
    m_fixture->server->answerJson("POST", "/api/folders/5", 200, R"({"success":true,"message":"Renamed"})");
    m_vm->setFields(QStringLiteral(" New "), QVariant());
    QVERIFY(await(m_vm->editFolderAsync(m_fixture->context(), folder)));
    QCOMPARE(QByteArray::fromStdString(m_fixture->requestsTo("POST", "/api/folders/5").at(0).body),
             QByteArray(R"({"name":"New"})"));

    m_fixture->server->answerJson("DELETE", "/api/folders/5", 200, R"({"success":true,"message":"Deleted"})");
    QVERIFY(await(m_vm->deleteFolderAsync(m_fixture->context(), folder)));
    QCOMPARE(m_fixture->requestsTo("DELETE", "/api/folders/5").size(), 1u);
    // The first load, the reload after the rename and the reload after the delete.
    QCOMPARE(m_fixture->requestsTo("GET", kFolders).size(), 3u);
    QCOMPARE(m_fixture->banners(), (QStringList{u"Success: Renamed"_s, u"Success: Deleted"_s}));

    // A folder without an id is never sent to a made-up URL.
    QVERIFY(!await(m_vm->deleteFolderAsync(m_fixture->context(), FolderModelv2{})));
    QCOMPARE(m_fixture->banners().last(), u"Error: Error deleting folder: the folder has no id"_s);
}

void TestUpdatedFolderViewModel::refusedChangesDoNotReload_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("banner");
    QTest::newRow("create refused") << "create" << 422 << "Error: Name taken";
    QTest::newRow("rename refused") << "rename" << 422 << "Error: Name taken";
    QTest::newRow("delete refused") << "delete" << 422 << "Error: Name taken";
    // Status 0 is this table's sign for no server at all; the test then takes the server down
    // instead of answering.
    QTest::newRow("create unreachable") << "create" << 0 << "Error: Error creating folder: No internet Connection";
    QTest::newRow("rename unreachable") << "rename" << 0 << "Error: Error updating folder: No internet Connection";
    QTest::newRow("delete unreachable") << "delete" << 0 << "Error: Error deleting folder: No internet Connection";
}

void TestUpdatedFolderViewModel::refusedChangesDoNotReload()
{
    QFETCH(QString, change);
    QFETCH(int, status);
    QFETCH(QString, banner);
    const std::string refusal = R"({"success":false,"message":"Name taken"})";
    m_fixture->server->answerJson("POST", kFolders, status, refusal);
    m_fixture->server->answerJson("POST", "/api/folders/5", status, refusal);
    m_fixture->server->answerJson("DELETE", "/api/folders/5", status, refusal);
    // Done after the answers are set, since the server is needed for that.
    if (status == 0)
        m_fixture->server.reset();
    FolderModelv2 folder;
    folder.id = 5;
    m_vm->setFields(QStringLiteral("Name"), QVariant());
    bool accepted = true;
    if (change == QLatin1String("create"))
        accepted = await(m_vm->addFolderAsync(m_fixture->context()));
    else if (change == QLatin1String("rename"))
        accepted = await(m_vm->editFolderAsync(m_fixture->context(), folder));
    else
        accepted = await(m_vm->deleteFolderAsync(m_fixture->context(), folder));
    QVERIFY(!accepted);
    // Exactly one banner also covers the unreachable rows: a reload would fail there too and add
    // its own "Error fetching folders" banner.
    QCOMPARE(m_fixture->banners(), QStringList{banner});
    // The form keeps its text after a refusal, so the user can try again without retyping.
    QCOMPARE(m_vm->name(), std::optional<QString>(QStringLiteral("Name")));
    // In the unreachable rows there is no server left to ask for its requests.
    if (m_fixture->server)
        QCOMPARE(m_fixture->requestsTo("GET", kFolders).size(), 0u);
}

void TestUpdatedFolderViewModel::pickedIconIsJpegDataUri()
{
    QTemporaryDir dir;
    // The source is a PNG on purpose, so that JPEG bytes can only come from a conversion.
    const QString png = writePicture(dir, QStringLiteral("icon.png"), "PNG");
    m_vm->pickIcon(QUrl::fromLocalFile(png));
    QVERIFY(m_vm->iconBytes());
    QVERIFY(isJpeg(*m_vm->iconBytes()));
    // The text form and the bytes must describe the same picture: the icon is the prefix followed
    // by the bytes in base64.
    QCOMPARE(*m_vm->icon(), QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(m_vm->iconBytes()->toBase64()));
    // The converted picture also exists as a file, in a folder of its own, and the preview points
    // at that copy instead of the picked file.
    const QFileInfo copy(*m_vm->iconFile());
    QVERIFY(copy.fileName().startsWith(QStringLiteral("icon_")));
    QVERIFY(copy.fileName().endsWith(QStringLiteral(".jpg")));
    QVERIFY(copy.dir().dirName().startsWith(QStringLiteral("folder_icon_")));
    QCOMPARE(m_vm->iconPreview(), QUrl::fromLocalFile(copy.filePath()));

    // The sent body carries that data URI.
    m_fixture->server->answerJson("POST", kFolders, 200, R"({"success":true})");
    m_vm->setFields(QStringLiteral("F"), m_vm->iconValue());
    QVERIFY(await(m_vm->addFolderAsync(m_fixture->context())));
    const Json sent = Json::parse(m_fixture->requestsTo("POST", kFolders).at(0).body);
    // 23 is the length of the prefix "data:image/jpeg;base64,".
    QCOMPARE(QString::fromStdString(sent["icon"].get<std::string>()).left(23), QStringLiteral("data:image/jpeg;base64,"));

    // clearIcon forgets the bytes; the preview goes with them.
    m_vm->pickIcon(QUrl::fromLocalFile(png));
    m_vm->clearIcon();
    QVERIFY(!m_vm->icon());
    QVERIFY(!m_vm->hasIconBytes());
    QVERIFY(m_vm->iconPreview().isEmpty());
}

void TestUpdatedFolderViewModel::unreadableIconLeavesTheFormAlone()
{
    QTemporaryDir dir;
    // The name claims a PNG but the content is text, so the decision has to come from the content.
    QFile text(dir.filePath(QStringLiteral("notes.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closed before picking, so the text is on disk and not still in the buffer.
    text.close();
    QSignalSpy changes(m_vm.get(), &UpdatedFolderViewModel::changed);
    m_vm->pickIcon(QUrl::fromLocalFile(text.fileName()));
    // An empty URL is ignored in the same way as an unreadable file.
    m_vm->pickIcon(QUrl());
    QVERIFY(!m_vm->icon());
    QVERIFY(!m_vm->iconFile());
    // Neither attempt touches the form, so nothing is announced.
    QCOMPARE(changes.count(), 0);
}

void TestUpdatedFolderViewModel::clearFieldsDeletesOnlyOurCopy()
{
    QTemporaryDir dir;
    // Already a JPEG, which could tempt the code to use the file itself; a copy has to be made
    // even so.
    const QString jpeg = writePicture(dir, QStringLiteral("mine.jpg"), "JPEG");
    m_vm->pickIcon(QUrl::fromLocalFile(jpeg));
    // The path is kept here because clearFields forgets it.
    const QString copy = *m_vm->iconFile();
    QVERIFY(copy != jpeg);
    QVERIFY(QFile::exists(copy));
    m_vm->clearFields();
    QVERIFY(!QFile::exists(copy));
    // The folder made for the copy goes too, not just the file in it.
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));
    // The user's own picture must survive. If the form pointed at the original, clearing it would
    // delete that file.
    QVERIFY(QFile::exists(jpeg));
    QVERIFY(!m_vm->iconFile());
}

// Lets a caller that owns main and the application object run these tests. The result is that of
// qExec: 0 when nothing failed.
int runUpdatedFolderViewModelTests(int argc, char **argv)
{
    TestUpdatedFolderViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updated_folder_view_model.moc"
