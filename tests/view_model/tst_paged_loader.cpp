#include "catalogue/catalogue_test_helpers.h"
#include "view_model/access/access_control_view_model.h"
#include "quiet_wait.h"
#include "test_main.h"
#include "view_model/catalogue/folder_files_view_model.h"
#include "view_model/catalogue/folder_quiz_sets_view_model.h"
#include "view_model/catalogue/updated_folder_view_model.h"
#include "view_model/notices/notice_view_model.h"
#include "view_model/users/manage_user_view_model.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One kind of server list as the test drives it: its view model, how it loads page 1, the
// list model its screen shows, its path and the answer shape of one page.
struct ListKind
{
    std::unique_ptr<QObject> owner;
    std::function<QCoro::Task<>(QObject *context)> loadFirst;
    std::function<void(const QString &)> search;
    std::function<qint64()> total;
    PagedListModel *shown = nullptr;
    std::string path;
    // The answer holding the items of these ids, with the given total and page numbers.
    std::function<std::string(const QList<int> &ids, qint64 total, qint64 current, qint64 last)> page;
    // The answer whose data is the bare list of these ids.
    std::function<std::string(const QList<int> &ids)> bare;
    // For a list filtered by its search field: the shown rows are the loaded records
    // themselves, not a copy of them.
    std::function<bool()> shownIsLoaded;
};

template<typename ViewModel, typename Record>
std::function<bool()> sameRecords(ViewModel *vm, const QList<Record> &(ViewModel::*loaded)() const,
                                  const QList<Record> &(ViewModel::*shown)() const)
{
    return [=] { return (vm->*shown)().constData() == (vm->*loaded)().constData(); };
}

std::string items(const QList<int> &ids)
{
    std::string list;
    for (int id : ids) {
        if (!list.empty())
            list += ',';
        const std::string n = std::to_string(id);
        list += R"({"id":)" + n + R"(,"name":"Item )" + n + R"(","title":"Item )" + n + R"(","full_name":"Item )" + n
            + R"(","email":"u)" + n + R"(@x.io"})";
    }
    return '[' + list + ']';
}

std::string bareAnswer(const QList<int> &ids)
{
    return R"({"success":true,"data":)" + items(ids) + "}";
}

// The usual shape: data.<key> and a paging block with these three keys.
auto blockPage(std::string key, std::string totalKey, std::string currentKey, std::string lastKey)
{
    return [=](const QList<int> &ids, qint64 total, qint64 current, qint64 last) {
        std::string paging = '"' + totalKey + "\":" + std::to_string(total) + ",\"" + lastKey
            + "\":" + std::to_string(last);
        if (!currentKey.empty())
            paging += ",\"" + currentKey + "\":" + std::to_string(current);
        return R"({"success":true,"data":{")" + key + "\":" + items(ids) + R"(,"pagination":{)" + paging + "}}}";
    };
}

// An access list's page: its items under data.<key> and a block that follows only
// "has_next_page", more following while the page is short of the last.
auto accessPage(std::string key, std::string item)
{
    return [=](const QList<int> &ids, qint64 total, qint64 current, qint64 last) {
        std::string list;
        for (int id : ids) {
            if (!list.empty())
                list += ',';
            list += R"({"id":)" + std::to_string(id) + item;
        }
        const std::string paging = R"({"page":)" + std::to_string(current) + R"(,"per_page":20,"total_items":)"
            + std::to_string(total) + R"(,"total_pages":)" + std::to_string(last) + R"(,"has_next_page":)"
            + (current < last ? "true" : "false") + R"(,"has_prev_page":false})";
        return R"({"success":true,"data":{")" + key + "\":[" + list + R"(],"pagination":)" + paging + "}}";
    };
}

std::unique_ptr<ListKind> makeKind(const QString &name)
{
    auto kind = std::make_unique<ListKind>();
    if (name == u"folders") {
        auto *vm = new UpdatedFolderViewModel;
        kind->owner.reset(vm);
        kind->loadFirst = [vm](QObject *context) { return vm->fetchFoldersAsync(context); };
        kind->search = [vm](const QString &text) { vm->searchFolders(text); };
        kind->total = [vm] { return vm->total(); };
        kind->shown = vm->filteredFoldersModel();
        kind->shownIsLoaded = sameRecords(vm, &UpdatedFolderViewModel::folders, &UpdatedFolderViewModel::filteredFolders);
        kind->path = "/api/folders";
        kind->page = blockPage("folders", "total", "current_page", "last_page");
    } else if (name == u"files") {
        auto *vm = new FolderFilesViewModel;
        kind->owner.reset(vm);
        kind->loadFirst = [vm](QObject *context) { return vm->fetchFilesAsync(context, 7, true); };
        kind->search = [vm](const QString &text) { vm->searchFiles(text); };
        kind->total = [vm] { return vm->totalItems(); };
        kind->shown = vm->filteredFilesModel();
        kind->shownIsLoaded = sameRecords(vm, &FolderFilesViewModel::files, &FolderFilesViewModel::filteredFiles);
        kind->path = "/api/folders/7/files";
        kind->page = blockPage("files", "total_items", "", "total_pages");
    } else if (name == u"quiz sets") {
        auto *vm = new FolderQuizSetsViewModel;
        kind->owner.reset(vm);
        kind->loadFirst = [vm](QObject *context) { return vm->fetchQuizSetsAsync(context, 7, true); };
        kind->search = [vm](const QString &text) { vm->searchQuizSets(text); };
        kind->total = [vm] { return vm->total(); };
        kind->shown = vm->filteredQuizSetsModel();
        kind->shownIsLoaded = sameRecords(vm, &FolderQuizSetsViewModel::quizSets, &FolderQuizSetsViewModel::filteredQuizSets);
        kind->path = "/api/quiz-sets";
        // Totals in data itself; the page count follows from total and per_page.
        kind->page = [](const QList<int> &ids, qint64 total, qint64, qint64 last) {
            const qint64 perPage = last > 0 ? std::max<qint64>(1, (total + last - 1) / last) : 12;
            return R"({"success":true,"data":{"quiz_sets":)" + items(ids) + R"(,"total":)" + std::to_string(total)
                + R"(,"per_page":)" + std::to_string(perPage) + "}}";
        };
    } else if (name == u"users") {
        auto *vm = new ManageUserViewModel;
        kind->owner.reset(vm);
        kind->loadFirst = [vm](QObject *context) { return vm->fetchUsers(context); };
        kind->search = {};
        kind->total = [vm] { return vm->total(); };
        kind->shown = vm->usersModel();
        kind->path = "/api/users";
        kind->page = blockPage("users", "total", "current_page", "last_page");
    } else if (name == u"granted files" || name == u"not-granted quiz sets") {
        auto *vm = new AccessControlViewModel;
        kind->owner.reset(vm);
        const bool files = name == u"granted files";
        const auto list = files ? AccessControlViewModel::ListKind::grantedFiles
                                : AccessControlViewModel::ListKind::notGrantedQuizSets;
        kind->loadFirst = [vm, list](QObject *) { return vm->fetchList(list, 5, true); };
        kind->search = {};
        kind->total = [] { return qint64(-1); };
        kind->shown = vm->model(list);
        kind->path = files ? "/api/admin/users/5/files/granted" : "/api/admin/users/5/quiz-sets/not-granted";
        kind->page = files ? accessPage("files", R"(,"name":"F","file_path":"f.pdf","icon_path":null,"access_type":"private","status":"active","created_at":"x","folder_id":3,"folder_name":"D"})")
                           : accessPage("quiz_sets", R"(,"folder_id":3,"name":"Q","icon_path":null,"access_type":"private","status":"published","question_count":2,"total_questions":2,"duration_minutes":5,"passing_score":60,"is_published":true,"folder_name":"D"})");
    } else {
        auto *vm = new NoticeViewModel;
        kind->owner.reset(vm);
        kind->loadFirst = [vm](QObject *context) { return vm->fetchNotices(context); };
        kind->search = [vm](const QString &text) { vm->searchNotices(text); };
        kind->total = [vm] { return vm->totalCount(); };
        kind->shown = vm->filteredModel();
        kind->shownIsLoaded = sameRecords(vm, &NoticeViewModel::notices, &NoticeViewModel::filteredNotices);
        kind->path = "/api/notices";
        kind->page = blockPage("notices", "total", "current_page", "last_page");
    }
    kind->bare = bareAnswer;
    return kind;
}

const QStringList kKinds{u"folders"_s, u"files"_s, u"quiz sets"_s, u"users"_s, u"notices"_s};
// The lists that page by "has_next_page" alone and keep no total.
const QStringList kNextPageKinds{u"granted files"_s, u"not-granted quiz sets"_s};

} // namespace

class TestPagedLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void nextPageAppendsAndKeepsEarlierRows_data();
    void nextPageAppendsAndKeepsEarlierRows();
    void answersOfASupersededLoadAreDropped_data();
    void answersOfASupersededLoadAreDropped();
    void pageThatBringsNothingNewEndsPaging_data();
    void pageThatBringsNothingNewEndsPaging();
    void lastPageIsCappedByTheTotal_data();
    void lastPageIsCappedByTheTotal();
    void shownRowsAreTheLoadedRecordsWhileTheSearchKeepsAll_data();
    void shownRowsAreTheLoadedRecordsWhileTheSearchKeepsAll();
    void pagesThatShowNothingStopAfterABound_data();
    void pagesThatShowNothingStopAfterABound();
    void totalsAreNotCutTo32Bits_data();
    void totalsAreNotCutTo32Bits();
    void bareListsAndZeroPageCounts_data();
    void bareListsAndZeroPageCounts();
    void viewAsksNearItsEndOrWhenUnfilled_data();
    void viewAsksNearItsEndOrWhenUnfilled();
    void failedPageIsAskedAgainOnlyAfterAMove_data();
    void failedPageIsAskedAgainOnlyAfterAMove();

private:
    // The kinds with totals, and with them those that page by "has_next_page" alone.
    void addKindColumn(bool withNextPageKinds = false);
    // Loads page 1 of kind (ids 1 and 2, pages 1 of last) and waits for it.
    void loadFirstPage(ListKind &kind, qint64 last, qint64 total = 100);
    // Asks for the next page as a view does and waits until no load runs.
    void askNextPage(ListKind &kind);
    [[nodiscard]] size_t requestCount(const ListKind &kind) const;

    std::unique_ptr<CatalogueFixture> m_fixture;
};

void TestPagedLoader::init()
{
    m_fixture = std::make_unique<CatalogueFixture>();
    // Only the tests that type wait for a search reload.
    Timings::setForTesting(Timings{.catalogueSearchDebounce = 60s, .catalogueReloadPause = 10ms,
                                   .userSearchDebounce = 60s, .noticeSearchDebounce = 60s,
                                   .pageRetryPause = 300ms});
}

void TestPagedLoader::cleanup()
{
    m_fixture.reset();
}

void TestPagedLoader::addKindColumn(bool withNextPageKinds)
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : withNextPageKinds ? kKinds + kNextPageKinds : kKinds)
        QTest::newRow(kind.toUtf8().constData()) << kind;
}

void TestPagedLoader::loadFirstPage(ListKind &kind, qint64 last, qint64 total)
{
    m_fixture->server->answerJsonWhen("GET", kind.path, "page", "1", 200, kind.page({1, 2}, total, 1, last));
    await(kind.loadFirst(m_fixture->context()));
    QCOMPARE(kind.shown->count(), 2);
}

void TestPagedLoader::askNextPage(ListKind &kind)
{
    kind.shown->fetchNextPage();
    QTRY_VERIFY(!kind.shown->isLoadingMore() && !kind.shown->isLoading());
}

size_t TestPagedLoader::requestCount(const ListKind &kind) const
{
    return m_fixture->requestsTo("GET", kind.path).size();
}

void TestPagedLoader::nextPageAppendsAndKeepsEarlierRows_data()
{
    addKindColumn(true);
}

void TestPagedLoader::nextPageAppendsAndKeepsEarlierRows()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 3, 6);
    m_fixture->server->answerJsonWhen("GET", list->path, "page", "2", 200, list->page({3, 4}, 6, 2, 3));
    QSignalSpy resets(list->shown, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(list->shown, &QAbstractItemModel::rowsInserted);

    askNextPage(*list);

    QCOMPARE(list->shown->count(), 4);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(inserts.at(0).at(1).toInt(), 2);
    QCOMPARE(m_fixture->requestsTo("GET", list->path).back().queryValue("page"), "2");
}

void TestPagedLoader::answersOfASupersededLoadAreDropped_data()
{
    addKindColumn(true);
}

void TestPagedLoader::answersOfASupersededLoadAreDropped()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 3, 6);
    // Page 2 travels slowly; a reload of page 1 starts meanwhile and brings other rows.
    LoopbackServer::Answer slow{.body = list->page({3, 4}, 6, 2, 3), .delay = 300ms};
    m_fixture->server->answerWhen("GET", list->path, "page", "2", slow);
    list->shown->fetchNextPage();
    QTRY_VERIFY(list->shown->isLoadingMore());
    m_fixture->server->answerJsonWhen("GET", list->path, "page", "1", 200, list->page({8, 9}, 6, 1, 3));
    await(list->loadFirst(m_fixture->context()));
    QTRY_COMPARE(requestCount(*list), size_t(3));
    waitPast(slow.delay); // the superseded page 2 arrives meanwhile and must not land

    QCOMPARE(list->shown->count(), 2);
    QVERIFY(!list->shown->isLoadingMore());
    QVERIFY(list->shown->hasMore());
}

void TestPagedLoader::pageThatBringsNothingNewEndsPaging_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("bareSuccess");
    for (const QString &kind : kKinds + kNextPageKinds) {
        QTest::newRow(qPrintable(kind + u", the same page again"_s)) << kind << false;
        QTest::newRow(qPrintable(kind + u", success with no list and no paging"_s)) << kind << true;
    }
}

void TestPagedLoader::pageThatBringsNothingNewEndsPaging()
{
    QFETCH(QString, kind);
    QFETCH(bool, bareSuccess);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 369, 10000);
    const std::string again = bareSuccess ? std::string(R"({"success":true})") : list->page({1, 2}, 10000, 1, 369);
    m_fixture->server->answerJson("GET", list->path, 200, again);

    // A view that is never filled keeps asking; the list answers once and then no more.
    for (int i = 0; i < 5; ++i)
        askNextPage(*list);

    QCOMPARE(requestCount(*list), size_t(2));
    QCOMPARE(list->shown->count(), 2);
    QVERIFY(!list->shown->hasMore());

    // A reload starts paging again.
    loadFirstPage(*list, 369, 10000);
    QVERIFY(list->shown->hasMore());
}

void TestPagedLoader::lastPageIsCappedByTheTotal_data()
{
    addKindColumn();
}

void TestPagedLoader::lastPageIsCappedByTheTotal()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    // Three items at two a page fill two pages, whatever the answer says of its last page.
    loadFirstPage(*list, 369, 3);
    QCOMPARE(list->shown->lastPage(), 2);
    m_fixture->server->answerJsonWhen("GET", list->path, "page", "2", 200, list->page({3}, 3, 2, 369));
    for (int i = 0; i < 4; ++i)
        askNextPage(*list);
    QCOMPARE(list->shown->count(), 3);
    QCOMPARE(requestCount(*list), size_t(2));
    QVERIFY(!list->shown->hasMore());
}

// The lists that filter what they loaded by the search field.
static void addSearchedKindColumn()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : {u"folders"_s, u"files"_s, u"quiz sets"_s, u"notices"_s})
        QTest::newRow(kind.toUtf8().constData()) << kind;
}

void TestPagedLoader::shownRowsAreTheLoadedRecordsWhileTheSearchKeepsAll_data()
{
    addSearchedKindColumn();
}

// A long list holds each loaded record once: the rows shown while the search lets every
// record through are the loaded records, not a second copy, after a next page and after a
// search is cleared; a search that hides some still shows only its rows.
void TestPagedLoader::shownRowsAreTheLoadedRecordsWhileTheSearchKeepsAll()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 3, 6);
    QVERIFY(list->shownIsLoaded());
    m_fixture->server->answerJsonWhen("GET", list->path, "page", "2", 200, list->page({3, 4}, 6, 2, 3));
    askNextPage(*list);
    QCOMPARE(list->shown->count(), 4);
    QVERIFY(list->shownIsLoaded());

    list->search(u"item 3"_s);
    QCOMPARE(list->shown->count(), 1);
    QVERIFY(!list->shownIsLoaded());
    list->search(QString());
    QCOMPARE(list->shown->count(), 4);
    QVERIFY(list->shownIsLoaded());
}

void TestPagedLoader::pagesThatShowNothingStopAfterABound_data()
{
    addSearchedKindColumn();
}

void TestPagedLoader::pagesThatShowNothingStopAfterABound()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 1000, 100000);
    list->search(u"nothing like it"_s);
    QCOMPARE(list->shown->count(), 0);
    // Every page brings new records, none of which the search lets through.
    for (int page = 2; page < 12; ++page) {
        m_fixture->server->answerJsonWhen("GET", list->path, "page", std::to_string(page), 200,
                                          list->page({page * 10, page * 10 + 1}, 100000, page, 1000));
    }
    for (int i = 0; i < 10; ++i)
        askNextPage(*list);

    QCOMPARE(requestCount(*list), size_t(1 + PagedLoader<FolderModelv2>::kBarrenPageLimit));
    QVERIFY(!list->shown->hasMore());
    QCOMPARE(list->shown->count(), 0);
}

void TestPagedLoader::totalsAreNotCutTo32Bits_data()
{
    addKindColumn();
}

void TestPagedLoader::totalsAreNotCutTo32Bits()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 1073741824, 2147483648LL);
    QCOMPARE(list->total(), 2147483648LL);
    QCOMPARE(list->shown->lastPage(), 1073741824LL);
    QCOMPARE(list->owner->property(kind == u"files" ? "totalItems" : kind == u"notices" ? "totalCount" : "total"),
             QVariant(2147483648LL));
}

void TestPagedLoader::bareListsAndZeroPageCounts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("lastPage");
    // A bare list is read where the list takes one, and gives no further page.
    QTest::newRow("folders, bare list") << u"folders"_s << u"bare"_s << 2 << qint64(1);
    QTest::newRow("files, bare list") << u"files"_s << u"bare"_s << 2 << qint64(1);
    QTest::newRow("quiz sets, bare list not read") << u"quiz sets"_s << u"bare"_s << 0 << qint64(1);
    QTest::newRow("users, bare list not read") << u"users"_s << u"bare"_s << 0 << qint64(1);
    QTest::newRow("notices, bare list") << u"notices"_s << u"bare"_s << 2 << qint64(1);
    QTest::newRow("granted files, bare list not read") << u"granted files"_s << u"bare"_s << 0 << qint64(1);
    // total_pages 0 leaves the files' page count as it was.
    QTest::newRow("files, total_pages 0") << u"files"_s << u"zero pages"_s << 2 << qint64(1);
}

void TestPagedLoader::bareListsAndZeroPageCounts()
{
    QFETCH(QString, kind);
    QFETCH(QString, shape);
    QFETCH(int, rows);
    QFETCH(qint64, lastPage);
    const auto list = makeKind(kind);
    const std::string answer = shape == u"bare" ? list->bare({1, 2}) : list->page({1, 2}, 2, 1, 0);
    m_fixture->server->answerJson("GET", list->path, 200, answer);
    await(list->loadFirst(m_fixture->context()));
    QCOMPARE(list->shown->count(), rows);
    QCOMPARE(list->shown->lastPage(), lastPage);
    askNextPage(*list);
    QCOMPARE(requestCount(*list), size_t(1));
}

void TestPagedLoader::viewAsksNearItsEndOrWhenUnfilled_data()
{
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<qreal>("maxOffset");
    QTest::addColumn<bool>("shortListShare");
    QTest::addColumn<bool>("asks");
    for (const bool share : {false, true}) {
        const QString rule = share ? u", short-list share"_s : QString();
        QTest::newRow(qPrintable(u"top of a long list"_s + rule)) << 0.0 << 2000.0 << share << false;
        QTest::newRow(qPrintable(u"201 short of the end"_s + rule)) << 1799.0 << 2000.0 << share << false;
        QTest::newRow(qPrintable(u"200 short of the end"_s + rule)) << 1800.0 << 2000.0 << share << true;
        QTest::newRow(qPrintable(u"at the end"_s + rule)) << 2000.0 << 2000.0 << share << true;
        QTest::newRow(qPrintable(u"rows that do not fill the view"_s + rule)) << 0.0 << 0.0 << share << true;
    }
    // A list that scrolls 200 pixels or less: anywhere, or only in its last tenth.
    QTest::newRow("short list, at its top") << 0.0 << 150.0 << false << true;
    QTest::newRow("short list, at its top, short-list share") << 0.0 << 150.0 << true << false;
    QTest::newRow("short list, short of its last tenth, short-list share") << 134.0 << 150.0 << true << false;
    QTest::newRow("short list, in its last tenth, short-list share") << 135.0 << 150.0 << true << true;
    QTest::newRow("201 to scroll, short-list share") << 1.0 << 201.0 << true << true;
}

void TestPagedLoader::viewAsksNearItsEndOrWhenUnfilled()
{
    QFETCH(qreal, offset);
    QFETCH(qreal, maxOffset);
    QFETCH(bool, shortListShare);
    QFETCH(bool, asks);
    QCOMPARE(PagedListModel::wantsNextPage(offset, maxOffset, shortListShare), asks);
}

void TestPagedLoader::failedPageIsAskedAgainOnlyAfterAMove_data()
{
    addKindColumn(true);
}

void TestPagedLoader::failedPageIsAskedAgainOnlyAfterAMove()
{
    QFETCH(QString, kind);
    const auto list = makeKind(kind);
    loadFirstPage(*list, 3, 60);
    m_fixture->server->answerJsonWhen("GET", list->path, "page", "2", 500, R"({"success":false,"message":"down"})");
    const auto report = [&](qreal offset, qreal maxOffset) {
        list->shown->viewMoved(offset, maxOffset);
        QTRY_VERIFY(!list->shown->isLoadingMore());
    };

    // A view that its rows do not fill reports after every load: the failed page is not
    // asked again for that.
    report(0, 0);
    QCOMPARE(requestCount(*list), size_t(2));
    for (int i = 0; i < 3; ++i)
        report(0, 0);
    QCOMPARE(requestCount(*list), size_t(2));

    // Near its end, a view reports again without moving when its page failed: that asks
    // nothing; nor does a scroll while the pause after the failure lasts; a move after it asks.
    QTest::qWait(int(Timings::current().pageRetryPause.count()));
    report(1900, 2000);
    const size_t afterMove = requestCount(*list);
    QCOMPARE(afterMove, size_t(3));
    report(1900, 2000);
    report(1900, 2000);
    for (const qreal tick : {1910, 1920, 1930, 1940})
        report(tick, 2000);
    QCOMPARE(requestCount(*list), afterMove);
    QTest::qWait(int(Timings::current().pageRetryPause.count()));
    report(1950, 2000);
    QCOMPARE(requestCount(*list), afterMove + 1);

    // Once a page comes, paging goes on as before.
    m_fixture->server->answerJsonWhen("GET", list->path, "page", "2", 200, list->page({3, 4}, 60, 2, 3));
    QTest::qWait(int(Timings::current().pageRetryPause.count()));
    report(1960, 2000);
    QCOMPARE(list->shown->count(), 4);
    report(1960, 2000);
    QCOMPARE(requestCount(*list), afterMove + 3);
}

OVIK_TEST_MAIN(TestPagedLoader)
#include "tst_paged_loader.moc"
