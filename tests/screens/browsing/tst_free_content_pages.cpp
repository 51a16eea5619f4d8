/*
 * Runs the app's real window against a loopback HTTP server and checks what the folder and file
 * screens show and which requests they send. A test first registers JSON answers, built by the
 * small string helpers, then calls openFrom, which waits for the home page and pushes the screen
 * under test. From there it polls the visual tree by object name and reads the server's request
 * log, often after waitRoundTrips, so that an unwanted extra request has had time to arrive.
 * Server, environment and download folder are built anew in init and taken down in cleanup, while
 * the window is a local of the test and is gone before cleanup runs.
 */
#include "app_window.h"
#include "data/storage/file_downloads.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "recording_launcher.h"
#include "scoped_timings.h"
#include "screens/browsing/content_downloader.h"
#include "screens/browsing/eps_section_state.h"
#include "screens/browsing/free_for_login_state.h"
#include "screens/browsing/login_user_free_files_quiz_sets_state.h"
#include "screens/navigation.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The 4 in the files path is the folder_id the catalogue helpers write and the folderId the tests
// pass to FreeForLoginPage; change them together.
const std::string kFolders = "/api/folders";
const std::string kFiles = "/api/folders/4/files";
const std::string kQuizSets = "/api/quiz-sets";

// A comma goes in only once the list holds something, so no items give an empty string and the
// callers' brackets become a valid empty JSON array.
std::string join(const std::vector<std::string> &items)
{
    std::string list;
    for (const std::string &item : items)
        list += (list.empty() ? "" : ",") + item;
    return list;
}

// The name goes into the JSON unescaped, so it must hold no quote or backslash. The same holds for
// the names given to the catalogue helpers below.
std::string folder(int id, const std::string &name)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","icon_path":null})";
}

// total and lastPage are independent of the number of folders passed, which lets a test serve one
// folder on page 1 while announcing three pages and three folders.
std::string foldersPage(const std::vector<std::string> &folders, int page, int lastPage, int total)
{
    return R"({"success":true,"data":{"folders":[)" + join(folders) + R"(],"pagination":{"total":)"
        + std::to_string(total) + R"(,"current_page":)" + std::to_string(page) + R"(,"last_page":)"
        + std::to_string(lastPage) + "}}}";
}

// The file path is made from the id, so id 2 gives storage/files/f2.pdf. The status is written as
// given, so a test can vary its letter case.
std::string catalogueFile(int id, const std::string &name, const std::string &status)
{
    return R"({"id":)" + std::to_string(id) + R"(,"folder_id":4,"name":")" + name
        + R"(","file_path":"storage/files/f)" + std::to_string(id) + R"(.pdf","status":")" + status + R"("})";
}

// The total assumes that all pages are as long as this one: one file with totalPages 10 gives
// total_items 10.
std::string filesPage(const std::vector<std::string> &files, int totalPages)
{
    return R"({"success":true,"data":{"files":[)" + join(files) + R"(],"pagination":{"total_items":)"
        + std::to_string(files.size() * size_t(totalPages)) + R"(,"total_pages":)" + std::to_string(totalPages) + "}}}";
}

// Carries a total but no page count, unlike the folder and file answers. With no quiz sets it
// gives an empty array and a total of 0.
std::string quizSetsPage(const std::vector<std::string> &quizSets)
{
    return R"({"success":true,"data":{"quiz_sets":[)" + join(quizSets) + R"(],"pagination":{"total":)"
        + std::to_string(quizSets.size()) + "}}}";
}

std::string catalogueQuizSet(int id, const std::string &name, const std::string &status)
{
    return R"({"id":)" + std::to_string(id) + R"(,"folder_id":4,"name":")" + name + R"(","status":")" + status
        + R"(","question_count":10,"duration_minutes":20})";
}

// A missing item reads as an empty string, so a QTRY_COMPARE on the text can keep polling until
// the item appears.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// How long a card's fade-in lasts, which staggers the cards of a list; -1 without a fade.
int fadeDuration(AppWindow &app, const QString &card)
{
    // The card must exist by now, because the result of find is used directly. The -1 for a
    // missing fade fails the tests' check that the first card's duration is above 0.
    QObject *fade = app.find(card)->findChild<QObject *>(u"cardFade"_s);
    return fade ? fade->property("duration").toInt() : -1;
}

} // namespace

// The EPS section and the signed-in learner's free content, in the real window.
class TestFreeContentPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function, and for data-driven tests
    // around each row, so no answers or logged requests carry over.
    void init();
    void cleanup();

    void epsSectionFillsTheViewFromSkeleton();
    void freeContentSearchEndsWithThePage();
    void epsSectionAsksAFailedPageOnlyOnce();
    void epsSectionScrollsThroughWithTheCardsItMadeFirst();
    void freeFolderListsActiveFilesAndPublishedQuizSets();
    void freeFolderStopsAfterPagesThatShowNothing();
    void folderListCardsFadeInOneAfterAnother_data();
    void folderListCardsFadeInOneAfterAnother();
    void freeFolderCardsFadeInOneAfterAnother();
    void openingDialog_data();
    void openingDialog();

private:
    // Gives null when the window or the screen does not get ready in time; callers check that with
    // QVERIFY before going on.
    std::unique_ptr<AppWindow> openFrom(const QString &screen, const QVariantMap &properties);
    [[nodiscard]] size_t requestsTo(const std::string &path) const;

    std::unique_ptr<LoopbackServer> m_server;
    // Optional because it can only be built once the server of the current test has its origin.
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_downloads;
    // Not owned: it points at the recorder that m_env hands out, so it is valid only while m_env
    // stands.
    RecordingLauncher *m_launcher = nullptr;
};

void TestFreeContentPages::init()
{
    // The server comes first because the environment is built on its origin. The waits are cut to
    // milliseconds to keep the tests quick.
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms,
                                              .afterRegistration = 0ms,
                                              .catalogueSearchDebounce = 60ms,
                                              .catalogueReloadPause = 10ms,
                                              .fileSheetClose = 10ms,
                                              .quizSetSheetClose = 10ms});
    QVERIFY(m_env->isReady());
    m_downloads = std::make_unique<QTemporaryDir>();
    // Downloads go to a fresh temporary folder, so openingDialog can take any file found there as
    // left by its own run.
    FileDownloads::setRootForTesting(m_downloads->path());
    m_launcher = &m_env->recordLaunches();
    // The window starts with nobody signed in. Answers must be registered before openFrom creates
    // the window, which may ask for them at once.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
}

void TestFreeContentPages::cleanup()
{
    // Taken down in reverse: the borrowed pointer is cleared before its environment goes, and the
    // server goes last because the environment was built on its origin.
    m_launcher = nullptr;
    m_downloads.reset();
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestFreeContentPages::openFrom(const QString &screen, const QVariantMap &properties)
{
    auto app = std::make_unique<AppWindow>();
    // Pushing waits until the home page is current and settled, so the new page does not start in
    // the middle of another transition. A null result reports failure because QVERIFY returns
    // without a value and cannot be used in a function that returns one.
    if (!app->isReady() || !QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage" && app->isSettled(); }, 5000))
        return {};
    Navigation().push(app->currentPage(), screen, properties);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == screen && app->isSettled(); }, 5000))
        return {};
    return app;
}

// Compares the path alone, so requests for different pages of one list add up: pages 1, 2 and 3 of
// the folders count as 3.
size_t TestFreeContentPages::requestsTo(const std::string &path) const
{
    size_t count = 0;
    for (const auto &request : m_server->requests())
        count += request.path == path;
    return count;
}

void TestFreeContentPages::epsSectionFillsTheViewFromSkeleton()
{
    LoopbackServer::Answer first;
    first.body = foldersPage({folder(1, "Week 1")}, 1, 3, 3);
    // Holds page 1 back long enough for the skeleton to be still standing when openFrom returns
    // and the checks below run.
    first.delay = 500ms;
    m_server->answerWhen("GET", kFolders, "page", "1", first);
    m_server->answerJsonWhen("GET", kFolders, "page", "2", 200, foldersPage({folder(2, "Week 2")}, 2, 3, 3));
    m_server->answerJsonWhen("GET", kFolders, "page", "3", 200, foldersPage({folder(3, "Week 3")}, 3, 3, 3));
    auto app = openFrom(u"EPSSectionPage"_s, {{u"email"_s, u"mina@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    // Six grey cards stand while page 1 loads.
    auto *state = app->currentPage()->findChild<EPSSectionState *>();
    QVERIFY(state);
    QCOMPARE(state->body(), u"skeleton"_s);
    int skeletonCards = 0;
    // Only visible children with the card's name are counted, so hidden cards or helper items do
    // not distort the six.
    for (QQuickItem *child : app->find(u"skeleton"_s)->childItems())
        skeletonCards += child->objectName() == u"skeletonCard" && child->isVisible();
    QCOMPARE(skeletonCards, 6);
    QVERIFY(app->find(u"skeleton"_s)->isVisible());
    // Three folders do not fill the window: pages 2 and 3 follow without a scroll.
    QTRY_VERIFY(app->find(u"folderCard_2"_s));
    // Card names count from 0, so folderCard_2 is the third row and shows the folder that came
    // with page 3.
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"folderCard_2"_s), u"folderName"_s)), u"Week 3"_s);
    QTRY_COMPARE(textOf(app->find(u"bannerText"_s)), u"Showing 3 of 3 folders  \u2022  Page 3 / 3"_s);
    waitRoundTrips(4); // time for a fourth page request that must not come
    QCOMPARE(requestsTo(kFolders), size_t(3));
}

void TestFreeContentPages::freeContentSearchEndsWithThePage()
{
    m_server->answerJson("GET", kFolders, 200,
                         foldersPage({folder(1, "Grammar"), folder(2, "Listening")}, 1, 1, 2));
    auto app = openFrom(u"LoginUserFreeFilesQuizSets"_s, {{u"email"_s, u"mina@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"folderCard_1"_s));
    // The state object is a child of the page and is found by type.
    auto *state = app->currentPage()->findChild<LoginUserFreeFilesQuizSetsState *>();
    QVERIFY(state);
    // This pointer is read again after the page is popped, so the test also relies on the model
    // outliving the page.
    UpdatedFolderViewModel *folders = state->folders();
    QVERIFY(folders);
    // "gram" matches Grammar but not Listening, so one row is left and folderCard_1 must go.
    app->type(app->find(u"searchField"_s), u"gram"_s);
    QTRY_VERIFY(!app->find(u"folderCard_1"_s));
    QCOMPARE(folders->search(), u"gram"_s);
    // The count line counts the loaded folders, not the filtered ones (once the reload the
    // search starts has answered: the list is empty while it loads).
    QTRY_COMPARE(textOf(app->find(u"folderCount"_s)), u"2 folders available"_s);

    Navigation().pop(app->currentPage());
    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);
    // Leaving the page has to clear the search in the model; a term left there could reach the
    // next screen that lists folders.
    QTRY_COMPARE(folders->search(), QString());
    // Settling first keeps requests set off by the pop out of the range checked below. The count
    // then marks the index of the first request made afterwards.
    QTRY_VERIFY(app->isSettled());
    const size_t before = m_server->requestCount();
    Navigation().push(app->currentPage(), u"EPSSectionPage"_s, {{u"email"_s, u"mina@ovik.test"_s}});
    QTRY_VERIFY(app->find(u"folderCard_1"_s));
    // No page request of the EPS section carries the old term (the wait lets a late one come).
    waitRoundTrips(4);
    const auto requests = m_server->requests();
    // Without this check the loop would pass with nothing to look at if the EPS page sent no
    // request.
    QVERIFY(requests.size() > before);
    for (size_t i = before; i < requests.size(); ++i)
        QCOMPARE(requests[i].queryValue("search"), std::string());
}

void TestFreeContentPages::freeFolderListsActiveFilesAndPublishedQuizSets()
{
    // Page 1 of the files holds nothing active: the page goes on to page 2 by itself.
    m_server->answerJsonWhen("GET", kFiles, "page", "1", 200, filesPage({catalogueFile(1, "Old", "inactive")}, 2));
    m_server->answerJsonWhen("GET", kFiles, "page", "2", 200, filesPage({catalogueFile(2, "Notes", "Active")}, 2));
    m_server->answerJson("GET", kQuizSets, 200,
                         quizSetsPage({catalogueQuizSet(5, "Mock", "PUBLISHED"), catalogueQuizSet(6, "Draft", "draft")}));
    auto app = openFrom(u"FreeForLoginPage"_s, {{u"folderId"_s, u"4"_s}, {u"folderName"_s, u"Week 4"_s},
                                                {u"email"_s, u"mina@ovik.test"_s}});
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"fileCard_0"_s));
    // The number in the card's name counts shown files, not received ones: Notes comes second from
    // the server but is fileCard_0.
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"fileCard_0"_s), u"cardTitle"_s)), u"Notes"_s);
    QVERIFY(app->find(u"quizSetCard_0"_s));
    QVERIFY(!app->find(u"quizSetCard_1"_s));
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"quizSetCard_0"_s), u"cardTitle"_s)), u"Mock"_s);
    QVERIFY(app->find(u"quizSetsHeader"_s)->y() < app->find(u"filesHeader"_s)->y());
    waitRoundTrips(4); // time for a further page request that must not come
    QCOMPARE(requestsTo(kFiles), size_t(2));
}

void TestFreeContentPages::epsSectionAsksAFailedPageOnlyOnce()
{
    // One folder does not fill the window, and its second page fails: the list reports after
    // every load, yet asks that page only once until it is moved or refreshed.
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200, foldersPage({folder(1, "Week 1")}, 1, 3, 3));
    m_server->answerJsonWhen("GET", kFolders, "page", "2", 500, R"({"success":false,"message":"Server error"})");
    auto app = openFrom(u"EPSSectionPage"_s, {{u"email"_s, u"mina@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    // One request for page 1 and one for the failing page 2.
    QTRY_COMPARE(requestsTo(kFolders), size_t(2));
    waitRoundTrips(6); // time for requests that must not come
    QCOMPARE(requestsTo(kFolders), size_t(2));
    QVERIFY(app->find(u"folderCard_0"_s));

    // The refresh button starts again from page 1, and page 2 is asked once more.
    app->click(app->find(u"refreshButton"_s));
    // Two earlier requests plus page 1 and page 2 again make four. A count of three would mean
    // that the refresh had not cleared the mark on the failed page.
    QTRY_COMPARE(requestsTo(kFolders), size_t(4));
    waitRoundTrips(6); // time for requests that must not come
    QCOMPARE(requestsTo(kFolders), size_t(4));
}

// Scrolling through a long EPS list keeps no card for every row it showed: the cards made
// for the first rows show the later ones, each the right row, fading in again as it does.
void TestFreeContentPages::epsSectionScrollsThroughWithTheCardsItMadeFirst()
{
    constexpr int kPages = 6;
    constexpr int kPerPage = 7;
    for (int page = 1; page <= kPages; ++page) {
        std::vector<std::string> folders;
        for (int i = 1; i <= kPerPage; ++i) {
            // Ids run on across the pages: page 2 starts at (2 - 1) * 7 + 1 = 8 and page 6 ends at
            // 42, so row r shows "Week r + 1".
            const int id = (page - 1) * kPerPage + i;
            folders.push_back(folder(id, "Week " + std::to_string(id)));
        }
        m_server->answerJsonWhen("GET", kFolders, "page", std::to_string(page), 200,
                                 foldersPage(folders, page, kPages, kPages * kPerPage));
    }
    auto app = openFrom(u"EPSSectionPage"_s, {{u"email"_s, u"mina@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    QQuickItem *view = app->waitForShown(u"folderList"_s, 10000);
    QVERIFY(view);
    QTRY_VERIFY(app->find(u"folderCard_0"_s));
    // The snapshot of cards below has to wait until the list has come to rest, or cards still
    // being made for the first rows would be missing from it.
    QVERIFY(AppWindow::waitUntilAtRest(view));
    // Collects the cards that are children of the list's content item. QPointer turns null when
    // its card is deleted, which is how a card thrown away during the scroll is noticed later.
    const auto cards = [view] {
        QList<QPointer<QQuickItem>> made;
        for (QQuickItem *child : view->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (child->objectName().startsWith(u"folderCard_"_s))
                made.append(child);
        }
        return made;
    };
    const QList<QPointer<QQuickItem>> first = cards();
    QVERIFY(!first.isEmpty());

    const int rows = kPages * kPerPage;
    // The largest contentY that still shows content. With a content height of 4200, an origin of
    // 0, a bottom margin of 20 and a view 600 high it is 3620. It is worked out anew at each use
    // because the height changes as pages load.
    const auto maxY = [view] {
        return view->property("contentHeight").toReal() + view->property("originY").toReal()
            + view->property("bottomMargin").toReal() - view->height();
    };
    bool sawAFadeIn = false;
    // The bound ends a scroll that never arrives: 400 steps of 120 cover at most 48000 pixels. The
    // count check after the loop catches a run that used them up.
    for (int step = 0; step < 400; ++step) {
        // Being at the bottom is not enough, since the next page may still be loading; the list
        // must also hold all 42 rows. The one pixel allows for rounding.
        const bool atEnd = view->property("contentY").toReal() >= maxY() - 1;
        if (atEnd && view->property("count").toInt() == rows)
            break;
        // Small steps with a pause let the list reuse cards as a user's scroll would, and min
        // keeps it from going past the end.
        view->setProperty("contentY", std::min(maxY(), view->property("contentY").toReal() + 120));
        // A card made for the first rows that now shows a later one.
        for (const QPointer<QQuickItem> &card : first) {
            // An index at or above first.size() means the card now shows a row beyond the first
            // set, and an opacity below 1 means that its fade is running. Once seen, the flag
            // stays true.
            sawAFadeIn = sawAFadeIn
                || (card && card->isVisible() && card->property("index").toInt() >= first.size() && card->opacity() < 1);
        }
        // Runs the event loop, without which neither page answers nor animations would move on
        // between steps.
        QTest::qWait(10);
    }
    QCOMPARE(view->property("count").toInt(), rows);

    for (const QPointer<QQuickItem> &card : first)
        QVERIFY2(card, "a card made for the first rows was thrown away");
    QQuickItem *last = app->find(u"folderCard_%1"_s.arg(rows - 1));
    QVERIFY(last);
    // The card of row 41 must be one of those made at the start, which shows that cards are reused
    // rather than merely kept alive beside new ones.
    QVERIFY(first.contains(last));
    QCOMPARE(textOf(AppWindow::findVisual(last, u"folderName"_s)), u"Week %1"_s.arg(rows));
    QVERIFY(sawAFadeIn);
    // The repeated fade must also finish; a reused card may not stay half transparent.
    QTRY_COMPARE(last->opacity(), 1.0);
}

void TestFreeContentPages::freeFolderStopsAfterPagesThatShowNothing()
{
    // Ten pages of files of which a learner may open none: the page does not ask them all.
    for (int page = 1; page <= 10; ++page) {
        m_server->answerJsonWhen("GET", kFiles, "page", std::to_string(page), 200,
                                 filesPage({catalogueFile(page, "Old " + std::to_string(page), "inactive")}, 10));
    }
    // The quiz sets must be empty too, as a single one would give the page something to show
    // instead of the empty state.
    m_server->answerJson("GET", kQuizSets, 200, quizSetsPage({}));
    auto app = openFrom(u"FreeForLoginPage"_s, {{u"folderId"_s, u"4"_s}, {u"folderName"_s, u"Week 4"_s},
                                                {u"email"_s, u"mina@ovik.test"_s}});
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"emptyState"_s)->isVisible());
    waitRoundTrips(6); // time for requests that must not come
    // The first page plus the loader's limit of further pages that add nothing. The limit must
    // stay below 9 for this to prove anything, since 1 + 9 would equal the ten pages on offer.
    QCOMPARE(requestsTo(kFiles), size_t(1 + PagedLoader<FileModel>::kBarrenPageLimit));
    QVERIFY(app->find(u"emptyState"_s)->isVisible());
    QVERIFY(!app->find(u"fileCard_0"_s));
}

// Each card of a free folder fades in a little after the one above it, as the other content
// pages' cards do: the card's place in its list reaches the fade it shares with them.
void TestFreeContentPages::folderListCardsFadeInOneAfterAnother_data()
{
    // Both screens name their cards folderCard_ and read the same folder answer, so one test body
    // serves them.
    QTest::addColumn<QString>("screen");
    QTest::newRow("EPS section") << u"EPSSectionPage"_s;
    QTest::newRow("free files and quiz sets") << u"LoginUserFreeFilesQuizSets"_s;
}

// Each card of a list fades in a little after the one above it.
void TestFreeContentPages::folderListCardsFadeInOneAfterAnother()
{
    QFETCH(QString, screen);
    m_server->answerJson("GET", kFolders, 200,
                         foldersPage({folder(1, "Week 1"), folder(2, "Week 2"), folder(3, "Week 3")}, 1, 1, 3));
    auto app = openFrom(screen, {{u"email"_s, u"mina@ovik.test"_s}, {u"isAdmin"_s, false}});
    QVERIFY(app);
    // Waiting for the last card first means the lookups below find all three.
    QTRY_VERIFY(app->find(u"folderCard_2"_s));
    const auto fadeOf = [&](const QString &card) { return fadeDuration(*app, card); };
    QVERIFY(fadeOf(u"folderCard_0"_s) > 0);
    QVERIFY(fadeOf(u"folderCard_1"_s) > fadeOf(u"folderCard_0"_s));
    QVERIFY(fadeOf(u"folderCard_2"_s) > fadeOf(u"folderCard_1"_s));
}

void TestFreeContentPages::freeFolderCardsFadeInOneAfterAnother()
{
    m_server->answerJson("GET", kFiles, 200,
                         filesPage({catalogueFile(1, "One", "active"), catalogueFile(2, "Two", "active"),
                                    catalogueFile(3, "Three", "active")},
                                   1));
    m_server->answerJson("GET", kQuizSets, 200, quizSetsPage({catalogueQuizSet(5, "Mock", "published")}));
    auto app = openFrom(u"FreeForLoginPage"_s, {{u"folderId"_s, u"4"_s}, {u"folderName"_s, u"Week 4"_s},
                                                {u"email"_s, u"mina@ovik.test"_s}});
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"fileCard_2"_s));
    const auto fadeOf = [&](const QString &card) { return fadeDuration(*app, card); };
    QVERIFY(fadeOf(u"fileCard_0"_s) > 0);
    QVERIFY(fadeOf(u"fileCard_1"_s) > fadeOf(u"fileCard_0"_s));
    QVERIFY(fadeOf(u"fileCard_2"_s) > fadeOf(u"fileCard_1"_s));
    // Each list counts its cards from its own start, so the first quiz set fades as long as the
    // first file although they stand in one page.
    QCOMPARE(fadeOf(u"quizSetCard_0"_s), fadeOf(u"fileCard_0"_s));
}

// byEscape has meaning only in rows that cancel. The text in shown is compared only in the row
// that does not cancel, and its 0.3 seconds is the 300ms stall limit set in the test.
void TestFreeContentPages::openingDialog_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cancelled") << true << false << QString();
    QTest::newRow("Escape cancels as Cancel does") << true << true << QString();
    QTest::newRow("no data for too long") << false << false << u"Error: The download stopped: no data for 0.3 seconds"_s;
}

void TestFreeContentPages::openingDialog()
{
    QFETCH(bool, cancel);
    QFETCH(bool, byEscape);
    QFETCH(QString, shown);
    m_server->answerJson("GET", kFiles, 200, filesPage({catalogueFile(2, "Notes", "active")}, 1));
    m_server->answerJson("GET", kQuizSets, 200, quizSetsPage({}));
    LoopbackServer::Answer slow;
    slow.body = "%PDF-1.4\n";
    slow.contentType = "application/pdf";
    // Longer than the 300ms stall limit, so that row runs into it, and far shorter than the 10
    // seconds of the cancel rows, where the stall limit therefore plays no part.
    slow.delay = 1500ms;
    m_server->answer("GET", "/api/files/2/download", slow);
    auto app = openFrom(u"FreeForLoginPage"_s, {{u"folderId"_s, u"4"_s}, {u"folderName"_s, u"Week 4"_s},
                                                {u"email"_s, u"mina@ovik.test"_s}});
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    auto *state = app->currentPage()->findChild<FreeForLoginState *>();
    QVERIFY(state);
    // Connected before the click so that no message can slip by.
    QSignalSpy messages(state, &FreeForLoginState::message);
    // Cancelled long before the download would give up by itself.
    const ScopedTimings stall([cancel](Timings &t) { t.downloadStall = cancel ? 10000ms : 300ms; });
    // A card still moving could slide away from under the click.
    QVERIFY(AppWindow::waitUntilAtRest(card));
    app->click(card);
    QTRY_VERIFY(state->downloader()->isOpening());
    QCOMPARE(textOf(app->find(u"openingName"_s)), u"Notes"_s);
    // The Escape row sets cancel as well, so byEscape has to be tested first or that row would
    // click the button.
    if (byEscape)
        QTest::keyClick(app->window, Qt::Key_Escape);
    else if (cancel)
        app->click(app->find(u"cancelOpening"_s));
    QTRY_VERIFY(!state->downloader()->isOpening());
    if (cancel) {
        waitRoundTrips(6); // time for a message that must not come after the cancel
        QCOMPARE(messages.count(), 0);
    } else {
        // Exactly one message: a stalled download is reported once, and its text must match the
        // row's.
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), shown);
    }
    // However the opening ended, no file may be left behind and nothing handed to the launcher.
    // entryList is also empty when the folder was never made, which is fine here.
    QVERIFY(QDir(m_downloads->filePath(QLatin1String(ContentDownloader::kOpenedFolder))).entryList(QDir::Files).isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

// The Q_OBJECT class is declared in a .cpp file, so the moc file has to be included at the end,
// after the class is known.
OVIK_TEST_MAIN(TestFreeContentPages)
#include "tst_free_content_pages.moc"
