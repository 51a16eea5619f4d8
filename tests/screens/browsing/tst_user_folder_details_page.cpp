/*
 * Drives the folder detail page in a real application window against a loopback HTTP server, and
 * checks both what the page shows and what it asks the server for. A test normally registers
 * canned JSON first, then opens the page over HomePage, acts on items found by object name, and
 * compares texts, request counts, saved files and recorded launches. The order matters because the
 * page sends its list requests as soon as it opens. The server, the environment, the temporary
 * documents folder and the launcher are built afresh before a test and taken down after it.
 * Learner tests read four access lists, granted and locked files and quiz sets, while the
 * administrator test reads the folder's own endpoint.
 */
#include "app_window.h"
#include "keyboard_walk_browsing.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "recording_launcher.h"
#include "scoped_timings.h"
#include "screens/browsing/content_downloader.h"
#include "screens/browsing/user_folder_details_state.h"
#include "screens/navigation.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "view_model/signin/user_view_model.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// These paths hold user id 5, so a learner test has to open the page with userId 5 for its
// requests to meet the registered answers.
const std::string kGrantedFiles = "/api/admin/users/5/files/granted";
const std::string kNotGrantedFiles = "/api/admin/users/5/files/not-granted";
const std::string kGrantedQuizSets = "/api/admin/users/5/quiz-sets/granted";
const std::string kNotGrantedQuizSets = "/api/admin/users/5/quiz-sets/not-granted";

// Builds one file entry whose stored path follows from the id: id 1 gives storage/files/f1.pdf.
// With a one-digit id that path is exactly 20 characters, and several tests count on this when
// they swap it with replace(find(...), 20, ...). The folder name stays "Week 3" whatever folderId
// is, so only the id can tell folders apart.
std::string file(int id, int folderId, const std::string &name)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","file_path":"storage/files/f)"
           + std::to_string(id)
           + R"(.pdf","icon_path":null,"access_type":"private","status":"active","created_at":"2024-01-01","folder_id":)"
           + std::to_string(folderId) + R"(,"folder_name":"Week 3","folder_icon_path":null})";
}

// Builds one quiz set entry with fixed figures, 20 questions and 30 minutes, which the card
// subtitles are later compared with.
std::string quizSet(int id, int folderId, const std::string &name)
{
    return R"({"id":)" + std::to_string(id) + R"(,"folder_id":)" + std::to_string(folderId) + R"(,"name":")" + name
           + R"(","description":null,"icon_path":null,"access_type":"private","status":"published","question_count":20,"total_questions":20,"duration_minutes":30,"passing_score":60,"is_published":true,"folder_name":"Week 3","folder_icon_path":null})";
}

// Wraps entries in the paged envelope; key is "files" or "quiz_sets" and must match the endpoint
// it is served from. Only the page number and has_next_page vary. The totals stay at 40 items and
// 2 pages even when hasNext is false, so a test that expects one request per list also shows that
// these totals do not make the learner's page ask for more.
std::string page(const char *key, const std::vector<std::string> &items, int page, bool hasNext)
{
    std::string list;
    // The comma goes before an entry only once the list holds something, so no entries give [] and
    // two give [a,b], both valid JSON.
    for (const std::string &item : items)
        list += (list.empty() ? "" : ",") + item;
    return std::string(R"({"success":true,"data":{")") + key + R"(":[)" + list + R"(],"pagination":{"page":)"
           + std::to_string(page) + R"(,"per_page":20,"total_items":40,"total_pages":2,"has_next_page":)"
           + (hasNext ? "true" : "false") + R"(,"has_prev_page":false}}})";
}

// A null item gives an empty string, so a missing element fails the comparison with a readable
// message instead of crashing the test run.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Searches below root only. Names such as cardTitle and tabBadge occur in several cards or tabs,
// so a search of the whole window could return the wrong one.
QString textIn(QQuickItem *root, const QString &name)
{
    return textOf(AppWindow::findVisual(root, name));
}

} // namespace

// The folder detail page in the real window: learner and administrator modes.
class TestUserFolderDetailsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and for a data-driven one
    // around each of its rows, so request counts and saved files start from nothing every time.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data slot by name: the _data slot fills a table, and the test
    // runs once per row. Renaming one without the other leaves the test without its rows.
    void invalidFolderIdAsksNothing_data();
    void invalidFolderIdAsksNothing();
    void learnerSeesGrantedThenLockedOfThisFolder();
    void lockedItemOnlySaysWhy();
    void itemsOnALaterPageAreReached();
    void noStoredUserAsksNothing();
    void homeButtonLeadsByEmail_data();
    void homeButtonLeadsByEmail();
    void quizStartReloadsWhenTheLoaderLeaves();
    void refreshWaitsForPageOne();
    void pullingTheListDownRefreshes_data();
    void pullingTheListDownRefreshes();
    void administratorTabFillsItself();
    void legendStaysInViewOfALongList_data();
    void legendStaysInViewOfALongList();
    void grantedFileSavesAmongOurDocuments();
    void nameWithoutExtensionOpens();
    void programIsSavedButNeverOpened();
    void failedDownloadSaysWhy_data();
    void failedDownloadSaysWhy();
    void longDownloadShowsItsProgressWithCancel();
    void leavingThePageStopsTheDownload();
    void accessListThatDidNotComeShowsAFailure_data();
    void accessListThatDidNotComeShowsAFailure();
    void fileCardActivatedTwiceDownloadsOnce();
    void tabStopsOnlyWhereTheEyeCanFollow();

private:
    // Returns null when the page could not be reached, so callers check the result before using
    // it. The default address is that of an ordinary learner.
    std::unique_ptr<AppWindow> open(const QString &folderId, bool isAdmin, int userId, const QString &email = u"mina@ovik.test"_s);
    // The learner's page of folder 3 with one file whose body comes a byte at a time.
    std::unique_ptr<AppWindow> openWithSlowFile(std::chrono::milliseconds trickle);
    void answerAll(const std::string &grantedFiles, const std::string &lockedFiles, const std::string &grantedQuiz,
                   const std::string &lockedQuiz);
    // Counts requests since init under the admin users path, later pages and reloads included.
    [[nodiscard]] size_t accessRequests() const;

    // Needs m_documents, so it may be called only between init and cleanup. The folder lies inside
    // the temporary directory and does not exist until something creates it.
    [[nodiscard]] QString savedFolder() const { return m_documents->filePath(u"OVIK APP"_s); }

    // Declared in the order init fills them: the environment is given the server's origin, and the
    // launcher belongs to the environment.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_documents;
    // Borrowed from m_env and not owned here; it is invalid once m_env is reset.
    RecordingLauncher *m_launcher = nullptr;
};

// The server has to exist first because the environment is built with its origin. The two zero
// timings take out the waits after the splash and after registration.
void TestUserFolderDetailsPage::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    // Answers the session check with 401, so the application starts as signed out and the first
    // page is HomePage, which open() waits for.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    m_documents = std::make_unique<QTemporaryDir>();
    // Sends downloads to the temporary directory, so a test run leaves the real documents folder
    // of the machine alone.
    ContentDownloader::setSavedFolderForTesting(savedFolder());
    m_launcher = &m_env->recordLaunches();
}

// Takes things down in the reverse order of init: first the borrowed launcher pointer, then the
// environment that owns the launcher, and last the server the environment was pointed at.
void TestUserFolderDetailsPage::cleanup()
{
    m_launcher = nullptr;
    m_documents.reset();
    m_env.reset();
    m_server.reset();
}

// Waits for HomePage to settle, pushes the detail page on top of it with the given properties, and
// waits again, up to 5 seconds each time. Pushing during a running transition would make the start
// state uncertain. HomePage stays underneath, which is why going back from the detail page leads
// there. Answers must be registered before this call, as the page may already have asked by the
// time it returns.
std::unique_ptr<AppWindow> TestUserFolderDetailsPage::open(const QString &folderId, bool isAdmin, int userId,
                                                           const QString &email)
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady() || !QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage" && app->isSettled(); }, 5000))
        return {};
    Navigation().push(app->currentPage(), u"UserFolderDetailsPage"_s,
                      {{u"folderId"_s, folderId},
                       {u"folderName"_s, u"Week 3"_s},
                       {u"email"_s, email},
                       {u"isAdmin"_s, isAdmin},
                       {u"userId"_s, userId}});
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"UserFolderDetailsPage" && app->isSettled(); }, 5000))
        return {};
    return app;
}

// Registers one 200 answer for each of the four lists whatever page is asked. A later registration
// for the same path takes the place of the earlier one; the failure test uses this to break one
// list and then to mend it.
void TestUserFolderDetailsPage::answerAll(const std::string &grantedFiles, const std::string &lockedFiles,
                                          const std::string &grantedQuiz, const std::string &lockedQuiz)
{
    m_server->answerJson("GET", kGrantedFiles, 200, grantedFiles);
    m_server->answerJson("GET", kNotGrantedFiles, 200, lockedFiles);
    m_server->answerJson("GET", kGrantedQuizSets, 200, grantedQuiz);
    m_server->answerJson("GET", kNotGrantedQuizSets, 200, lockedQuiz);
}

size_t TestUserFolderDetailsPage::accessRequests() const
{
    size_t count = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test; the true or
    // false result adds 1 or 0. The administrator's paths, such as /api/folders/3/files, are not
    // counted.
    for (const auto &request : m_server->requests())
        count += request.path.rfind("/api/admin/users/", 0) == 0;
    return count;
}

void TestUserFolderDetailsPage::invalidFolderIdAsksNothing_data()
{
    QTest::addColumn<QString>("folderId");
    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("a fraction") << u"3.5"_s;
}

// The page has to show its error and send nothing. For the empty row the expected text simply ends
// after "got: ".
void TestUserFolderDetailsPage::invalidFolderIdAsksNothing()
{
    QFETCH(QString, folderId);
    auto app = open(folderId, false, 5);
    QVERIFY(app);
    QVERIFY(app->find(u"invalidFolder"_s)->isVisible());
    QCOMPARE(textOf(app->find(u"invalidFolderText"_s)), u"Expected a number, got: "_s + folderId);
    // A request that is wrongly sent could still be on its way, so a count taken at once would
    // prove nothing.
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(accessRequests(), size_t(0));
    app->click(app->find(u"goBackButton"_s));
    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);
}

// Granted entries come first and locked ones follow, both narrowed to folder 3. File 9 belongs to
// folder 8 and must vanish, so the files tab holds one granted and two locked entries, badge 3,
// and the quiz tab one of each, badge 2.
void TestUserFolderDetailsPage::learnerSeesGrantedThenLockedOfThisFolder()
{
    answerAll(page("files", {file(1, 3, "Granted notes"), file(9, 8, "Other folder")}, 1, false),
              page("files", {file(2, 3, "Locked A"), file(3, 3, "Locked B")}, 1, false),
              page("quiz_sets", {quizSet(4, 3, "Mock")}, 1, false), page("quiz_sets", {quizSet(5, 3, "Locked mock")}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    // Card numbers start at 0, so fileCard_2 is the third entry and shows that both file lists
    // have arrived. Only then does the absence of fileCard_3 prove that the file of folder 8 was
    // left out.
    QTRY_VERIFY(app->find(u"fileCard_2"_s));
    QVERIFY(!app->find(u"fileCard_3"_s));
    QCOMPARE(textOf(app->find(u"modeLine"_s)), u"Your content"_s);
    // The four lists answer in any order.
    QTRY_COMPARE(textIn(app->find(u"filesTab"_s), u"tabBadge"_s), u"3"_s);
    QTRY_COMPARE(textIn(app->find(u"quizTab"_s), u"tabBadge"_s), u"2"_s);
    // The chips split the badge of 3 by access: 1 granted and 2 locked.
    QTRY_COMPARE(textIn(app->find(u"grantedChip"_s), u"chipLabel"_s), u"1 accessible"_s);
    QTRY_COMPARE(textIn(app->find(u"lockedChip"_s), u"chipLabel"_s), u"2 locked"_s);
    QCOMPARE(textIn(app->find(u"fileCard_0"_s), u"cardTitle"_s), u"Granted notes"_s);
    QCOMPARE(textIn(app->find(u"fileCard_0"_s), u"cardPill"_s), u"View"_s);
    QCOMPARE(textIn(app->find(u"fileCard_0"_s), u"cardSubtitle"_s), u"Week 3"_s);
    QCOMPARE(textIn(app->find(u"fileCard_1"_s), u"cardPill"_s), u"Locked"_s);
    // A locked file's subtitle keeps the folder name after the word Locked, while a locked quiz
    // set's subtitle gives questions and minutes and drops the folder name.
    QCOMPARE(textIn(app->find(u"fileCard_2"_s), u"cardSubtitle"_s), u"Locked · Week 3"_s);
    QCOMPARE(textIn(app->find(u"quizCard_0"_s), u"cardSubtitle"_s), u"20 questions · 30 min · Week 3"_s);
    QCOMPARE(textIn(app->find(u"quizCard_1"_s), u"cardSubtitle"_s), u"Locked · 20 questions · 30 min"_s);
    // The four lists were asked once each, page 1.
    QCOMPARE(accessRequests(), size_t(4));
}

// A click on a locked card must lead to a message only. The total request count is used here, not
// accessRequests(), because a download would go to a storage path that accessRequests() does not
// count.
void TestUserFolderDetailsPage::lockedItemOnlySaysWhy()
{
    answerAll(page("files", {}, 1, false), page("files", {file(2, 3, "Locked A")}, 1, false),
              page("quiz_sets", {}, 1, false), page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    // The inner parentheses hold an assignment: the lookup is repeated until it finds the card,
    // and the pointer is kept for the lines below. The same form is used throughout these tests.
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    // A click is aimed at where the card is now; while it is still moving the click could land
    // beside it.
    QVERIFY(AppWindow::waitUntilAtRest(card));
    const size_t before = m_server->requestCount();
    app->click(card);
    QQuickItem *bar = nullptr;
    QTRY_VERIFY((bar = app->find(u"snackBarMessage"_s)) && bar->isVisible());
    QCOMPARE(textOf(bar), u"Access not granted: Locked A"_s);
    // On red with a white closed padlock before the text.
    QQuickItem *padlock = app->find(u"snackBarIcon"_s);
    QVERIFY(padlock && padlock->isVisible());
    QCOMPARE(padlock->property("name").toString(), u"lock"_s);
    QCOMPARE(padlock->property("color").value<QColor>(), QColor(Qt::white));
    waitRoundTrips(2); // time for a download request that must not be sent
    QCOMPARE(m_server->requestCount(), before);
}

// The access lists span all folders, so a first page may hold nothing for this one. The page then
// has to go on to page 2 by itself, since an empty list gives the user nothing to scroll.
void TestUserFolderDetailsPage::itemsOnALaterPageAreReached()
{
    // Page 1 of the cross-folder list holds only items of other folders.
    std::vector<std::string> others;
    for (int id = 100; id < 105; ++id)
        others.push_back(file(id, 8, "Elsewhere"));
    m_server->answerJsonWhen("GET", kGrantedFiles, "page", "1", 200, page("files", others, 1, true));
    m_server->answerJsonWhen("GET", kGrantedFiles, "page", "2", 200, page("files", {file(7, 3, "Found on page 2")}, 2, false));
    m_server->answerJson("GET", kNotGrantedFiles, 200, page("files", {}, 1, false));
    m_server->answerJson("GET", kGrantedQuizSets, 200, page("quiz_sets", {}, 1, false));
    m_server->answerJson("GET", kNotGrantedQuizSets, 200, page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"fileCard_0"_s));
    QCOMPARE(textIn(app->find(u"fileCard_0"_s), u"cardTitle"_s), u"Found on page 2"_s);
    // The badge counts what is left after narrowing to the folder: five entries of folder 8 and
    // one of folder 3 give 1.
    QCOMPARE(textIn(app->find(u"filesTab"_s), u"tabBadge"_s), u"1"_s);
    // The quiz tab's lists are exhausted: it shows its empty state, and nothing more is asked.
    QTRY_COMPARE(app->find(u"quizTabView"_s)->property("view").toString(), u"empty"_s);
    waitRoundTrips(4); // time for a further request that must not come
    // Five requests: two pages of granted files, and one page of each of the three other lists.
    QCOMPARE(accessRequests(), size_t(5));
}

// A userId of 0 means there is no user whose lists could be asked for. The page shows its ordinary
// empty state, not a failure, and sends nothing.
void TestUserFolderDetailsPage::noStoredUserAsksNothing()
{
    auto app = open(u"3"_s, false, 0);
    QVERIFY(app);
    QTRY_COMPARE(app->find(u"filesTabView"_s)->property("view").toString(), u"empty"_s);
    QCOMPARE(textIn(app->find(u"filesTabView"_s), u"emptyMessage"_s), u"No files available in this folder."_s);
    QCOMPARE(textIn(app->find(u"filesTabView"_s), u"emptyTitle"_s), u"Nothing here"_s);
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(accessRequests(), size_t(0));
}

// The middle row keeps the comparison strict: an address that merely begins with "guest" is still
// a learner's.
void TestUserFolderDetailsPage::homeButtonLeadsByEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("home");
    QTest::newRow("guest") << u"guest"_s << u"HomePage"_s;
    QTest::newRow("an address holding guest") << u"guesthouse@ovik.test"_s << u"UserHomePage"_s;
    QTest::newRow("a learner") << u"mina@ovik.test"_s << u"UserHomePage"_s;
}

void TestUserFolderDetailsPage::homeButtonLeadsByEmail()
{
    QFETCH(QString, email);
    QFETCH(QString, home);
    answerAll(page("files", {}, 1, false), page("files", {}, 1, false), page("quiz_sets", {}, 1, false),
              page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5, email);
    QVERIFY(app);
    app->click(app->find(u"homeButton"_s));
    QTRY_COMPARE(app->currentPageName(), home);
    QTRY_VERIFY(app->isSettled());
    // A depth of 1 shows that home replaced the whole stack; a page left underneath would let the
    // user go back into the folder.
    QCOMPARE(app->depth(), 1);
    // Only the learner's home is checked for the address, which must be handed on for that page to
    // know whose home it is.
    if (home == u"UserHomePage")
        QCOMPARE(app->currentPage()->property("email").toString(), email);
}

// Starting a quiz opens a loader page with the quiz set, folder and user, and leaving it makes the
// folder page reload, so the request count goes from 4 to 8.
void TestUserFolderDetailsPage::quizStartReloadsWhenTheLoaderLeaves()
{
    answerAll(page("files", {}, 1, false), page("files", {}, 1, false), page("quiz_sets", {quizSet(4, 3, "Mock")}, 1, false),
              page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"quizCard_0"_s)));
    // The quiz card already exists while the files tab is on view, so finding it is not enough:
    // its tab must be brought forward before the card can be clicked.
    app->find(u"tabBar"_s)->setProperty("currentIndex", 1);
    QVERIFY(AppWindow::waitUntilAtRest(card)); // the tab swipes over
    app->click(card);
    QTRY_COMPARE(app->currentPageName(), u"UserQuizLoadPage"_s);
    QQuickItem *loader = app->currentPage();
    QCOMPARE(loader->property("quizSetId").toInt(), 4);
    QCOMPARE(loader->property("folderId").toString(), u"3"_s);
    QCOMPARE(loader->property("folderName").toString(), u"Week 3"_s);
    QCOMPARE(loader->property("userEmail").toString(), u"mina@ovik.test"_s);
    // Opening the loader must not reload the lists by itself; the count still stands at the first
    // four.
    QCOMPARE(accessRequests(), size_t(4));

    // The push has to finish before the pop, or the two transitions would overlap.
    QTRY_VERIFY(app->isSettled());
    Navigation().pop(loader);
    QTRY_COMPARE(app->currentPageName(), u"UserFolderDetailsPage"_s);
    // The four lists reload from page 1 once the loader has left.
    QTRY_COMPARE(accessRequests(), size_t(8));
    QCOMPARE(m_server->lastRequest().queryValue("page"), std::string("1"));
}

// Holds back one of the four lists by 600 ms and looks at the page meanwhile: the refresh button
// is disabled and the files tab shows its spinner. The first checks rely on open() returning
// before the delay has run out.
void TestUserFolderDetailsPage::refreshWaitsForPageOne()
{
    LoopbackServer::Answer slow;
    slow.body = page("files", {file(1, 3, "Notes")}, 1, false);
    slow.delay = 600ms;
    m_server->answer("GET", kGrantedFiles, slow);
    m_server->answerJson("GET", kNotGrantedFiles, 200, page("files", {}, 1, false));
    m_server->answerJson("GET", kGrantedQuizSets, 200, page("quiz_sets", {}, 1, false));
    m_server->answerJson("GET", kNotGrantedQuizSets, 200, page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *refresh = app->find(u"refreshButton"_s);
    QVERIFY(refresh);
    QCOMPARE(refresh->property("enabled").toBool(), false);
    QCOMPARE(app->find(u"filesTabView"_s)->property("view").toString(), u"spinner"_s);
    QTRY_VERIFY(refresh->property("enabled").toBool());
    QTRY_VERIFY(app->find(u"fileCard_0"_s));
}

// The two distances, in pixels, lie well to either side of the threshold, so a small change of
// layout does not flip a row.
void TestUserFolderDetailsPage::pullingTheListDownRefreshes_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("a short pull") << 40 << false;
    QTest::newRow("past the threshold") << 240 << true;
}

void TestUserFolderDetailsPage::pullingTheListDownRefreshes()
{
    QFETCH(int, distance);
    QFETCH(bool, refreshes);
    // The legend stands above the cards as the list's header, so the list's top is not at 0.
    answerAll(page("files", {file(1, 3, "Notes"), file(2, 3, "Words")}, 1, false), page("files", {}, 1, false),
              page("quiz_sets", {}, 1, false), page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_1"_s)));
    QVERIFY(AppWindow::waitUntilAtRest(card));
    // The first load must be complete before the drag; otherwise its late requests could be taken
    // for those of a refresh.
    QTRY_COMPARE(accessRequests(), size_t(4));
    QVERIFY(app->find(u"legendRow"_s)->isVisible());

    // The drag starts at the centre of the second card and goes straight down, in scene
    // coordinates.
    app->drag(card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint(), QPoint(0, distance));

    // The first check waits for the reload to happen. The exact count after the quiet time then
    // also catches a second reload set off by the same pull.
    if (refreshes)
        QTRY_COMPARE(accessRequests(), size_t(8));
    waitRoundTrips(6); // time for requests that must not come
    QCOMPARE(accessRequests(), size_t(refreshes ? 8 : 4));
}

// In administrator mode the files come from the folder's endpoint in pages. Page 1 brings files 1
// to 8 and page 2 only file 9, and the list must fetch page 2 without any scrolling because the
// tall window still has room.
void TestUserFolderDetailsPage::administratorTabFillsItself()
{
    // Eight files of nine do not fill a tall window: the ninth comes without a scroll.
    const auto files = [](int first, int count, int totalPages) {
        std::string list;
        for (int id = first; id < first + count; ++id) {
            list += std::string(list.empty() ? "" : ",") + R"({"id":)" + std::to_string(id) + R"(,"folder_id":3,"name":"File )"
                + std::to_string(id) + R"(","file_path":"storage/files/f.pdf","status":"active"})";
        }
        return R"({"success":true,"data":{"files":[)" + list + R"(],"pagination":{"total_items":9,"total_pages":)"
            + std::to_string(totalPages) + "}}}";
    };
    m_server->answerJsonWhen("GET", "/api/folders/3/files", "page", "1", 200, files(1, 8, 2));
    m_server->answerJsonWhen("GET", "/api/folders/3/files", "page", "2", 200, files(9, 1, 2));
    m_server->answerJson("GET", "/api/quiz-sets", 200, R"({"success":true,"data":{"quiz_sets":[],"total":0}})");
    auto app = open(u"3"_s, true, 1, u"admin@ovik.test"_s);
    QVERIFY(app);
    // The extra height is what leaves free space below eight cards; in a low window the list could
    // rightly wait for a scroll.
    app->window->resize(1280, 1800);
    QTRY_VERIFY(app->find(u"fileCard_8"_s));
    QCOMPARE(textIn(app->find(u"fileCard_8"_s), u"cardTitle"_s), u"File 9"_s);
    waitRoundTrips(4); // time for a request that must not come
    size_t fileRequests = 0;
    // accessRequests() does not see this path, so the two expected pages are counted by hand. A
    // third request would mean that the list went on past its last page.
    for (const auto &request : m_server->requests())
        fileRequests += request.path == "/api/folders/3/files";
    QCOMPARE(fileRequests, size_t(2));
}

// The order of arrival decides whether entries are added below or above those already shown, and
// each case can move the list's scroll position differently.
void TestUserFolderDetailsPage::legendStaysInViewOfALongList_data()
{
    QTest::addColumn<bool>("grantedFirst");
    QTest::newRow("the granted files answer first") << true;
    QTest::newRow("the locked files answer first") << false;
}

// The legend heads the list when the entries arrive, also when the list is long enough to
// scroll, after the page opens and after a refresh has emptied the list and filled it again.
void TestUserFolderDetailsPage::legendStaysInViewOfALongList()
{
    QFETCH(bool, grantedFirst);
    std::vector<std::string> granted;
    // Twelve granted files and one locked file make the count of 13 that is awaited below.
    for (int id = 1; id <= 12; ++id)
        granted.push_back(file(id, 3, "Notes " + std::to_string(id)));
    LoopbackServer::Answer grantedAnswer;
    grantedAnswer.body = page("files", granted, 1, false);
    LoopbackServer::Answer lockedAnswer;
    lockedAnswer.body = page("files", {file(20, 3, "Locked")}, 1, false);
    (grantedFirst ? lockedAnswer : grantedAnswer).delay = 300ms;
    // Just one of the two answers carries the 300 ms delay, chosen by the row, so the order of
    // arrival is fixed and not left to chance.
    m_server->answer("GET", kGrantedFiles, grantedAnswer);
    m_server->answer("GET", kNotGrantedFiles, lockedAnswer);
    m_server->answerJson("GET", kGrantedQuizSets, 200, page("quiz_sets", {}, 1, false));
    m_server->answerJson("GET", kNotGrantedQuizSets, 200, page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = AppWindow::findVisual(app->find(u"filesTabView"_s), u"entryList"_s)) && list->isVisible());
    QTRY_COMPARE(list->property("count").toInt(), 13);
    // A precondition of the test: if all the cards fitted, the list could not scroll and the
    // legend could not leave the view.
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());
    // The legend counts as in view only when its whole height lies inside the list. It is looked
    // up again on each call, so no pointer to it has to survive the refresh that empties the list.
    const auto legendInView = [&] {
        QQuickItem *legend = AppWindow::findVisual(list, u"legendRow"_s);
        if (!legend || !legend->isVisible())
            return false;
        const QRectF shown = legend->mapRectToItem(list, QRectF(0, 0, legend->width(), legend->height()));
        return shown.top() >= 0 && shown.bottom() <= list->height();
    };
    QTRY_VERIFY(legendInView());
    waitRoundTrips(2); // time for a late layout that would push it out
    QVERIFY(legendInView());

    app->click(app->find(u"refreshButton"_s));
    // Disabled and then enabled again marks the start and the end of the reload. Waiting only for
    // the enabled state could pass before the refresh has begun, with the old 13 entries still
    // there.
    QTRY_VERIFY(!app->find(u"refreshButton"_s)->isEnabled());
    QTRY_VERIFY(app->find(u"refreshButton"_s)->isEnabled());
    QTRY_COMPARE(list->property("count").toInt(), 13);
    QTRY_VERIFY(legendInView());
    waitRoundTrips(2); // time for a late layout that would push it out
    QVERIFY(legendInView());
}

// Follows one download from click to launch. The file must not overwrite one the user already has,
// must be fetched with the session, and must then be opened from the place it was saved to.
void TestUserFolderDetailsPage::grantedFileSavesAmongOurDocuments()
{
    // A stored session is what the Cookie check further down depends on.
    m_env->secrets().values.insert(u"session"_s, u"s-5"_s);
    m_env->secrets().values.insert(u"csrf"_s, u"c-5"_s);
    std::string granted = file(1, 3, "Lesson 1 (part 2).pdf");
    // The stored path has a space and a # in it. Left unescaped in a URL, the # would start a
    // fragment and the server would see only "/api/storage/files/week 3/notes", so the exact path
    // compared later shows that it was escaped.
    granted.replace(granted.find("storage/files/f1.pdf"), 20, "storage/files/week 3/notes#1.pdf");
    answerAll(page("files", {granted}, 1, false), page("files", {}, 1, false), page("quiz_sets", {}, 1, false),
              page("quiz_sets", {}, 1, false));
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/storage/files/week 3/notes#1.pdf", pdf);
    // A file of the user's own with the name the download would take.
    QVERIFY(QDir().mkpath(savedFolder()));
    QFile own(savedFolder() + u"/Lesson 1 (part 2).pdf"_s);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();

    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    auto *state = app->currentPage()->findChild<UserFolderDetailsState *>();
    QVERIFY(state);
    // The spy starts after the page has opened, so it records only messages caused by the clicks.
    // Message 0 announces the download and message 1 reports where the file was saved.
    QSignalSpy messages(state, &UserFolderDetailsState::message);
    QVERIFY(AppWindow::waitUntilAtRest(card));
    app->click(card);
    QTRY_COMPARE(messages.count(), 2);
    QCOMPARE(messages.at(0).at(0).toString(), u"Opening: Lesson 1 (part 2).pdf\u2026"_s);
    // The user's file stays; ours takes a numbered name beside it.
    const QString saved = savedFolder() + u"/Lesson 1 (part 2) (1).pdf"_s;
    QCOMPARE(messages.at(1).at(0).toString(), u"Saved to "_s + saved);
    QFile mine(savedFolder() + u"/Lesson 1 (part 2).pdf"_s);
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
    QTRY_COMPARE(m_launcher->opened.size(), qsizetype(1));
    QCOMPARE(m_launcher->opened.first(), QUrl::fromLocalFile(saved));
    const LoopbackServer::Request sent = m_server->lastRequest();
    QCOMPARE(sent.path, std::string("/api/storage/files/week 3/notes#1.pdf"));
    QVERIFY(sent.hasHeader("Cookie"));

    // A second download replaces the file we wrote, not the user's.
    app->click(card);
    QTRY_COMPARE(messages.count(), 4);
    QCOMPARE(messages.at(3).at(0).toString(), u"Saved to "_s + saved);
    QCOMPARE(QDir(savedFolder()).entryList(QDir::Files).size(), 2);
}

// The saved name is the display name plus the extension of the stored path, so a name ending in
// (음식) with a path ending in vocab-food.jpg is saved with .jpg. The Korean letters must come
// through unchanged.
void TestUserFolderDetailsPage::nameWithoutExtensionOpens()
{
    // The demo's names carry no extension: the stored file's path gives the type.
    std::string flashcards = file(1, 3, "Food Flashcards (음식)");
    flashcards.replace(flashcards.find("storage/files/f1.pdf"), 20, "storage/library/vocab-food.jpg");
    std::string grammar = file(2, 3, "문법");
    grammar.replace(grammar.find("storage/files/f2.pdf"), 20, "storage/files/grammar.pdf");
    answerAll(page("files", {flashcards, grammar}, 1, false), page("files", {}, 1, false),
              page("quiz_sets", {}, 1, false), page("quiz_sets", {}, 1, false));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray jpeg;
    {
        // The inner block destroys the buffer, and so closes it, before the bytes are read. They
        // are a real JPEG from Qt's encoder, so the content agrees with its extension and its
        // content type.
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&buffer, "JPG"));
    }
    m_server->answer("GET", "/api/storage/library/vocab-food.jpg", {200, {}, jpeg.toStdString(), "image/jpeg"});
    m_server->answer("GET", "/api/storage/files/grammar.pdf", {200, {}, "%PDF-1.4\n%\xe2\xe3\n", "application/pdf"});

    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    auto *state = app->currentPage()->findChild<UserFolderDetailsState *>();
    QVERIFY(state);
    QSignalSpy messages(state, &UserFolderDetailsState::message);
    for (const QString &name : {u"fileCard_0"_s, u"fileCard_1"_s}) {
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = app->find(name)));
        QVERIFY(AppWindow::waitUntilAtRest(card));
        app->click(card);
        // Waits until this file has been opened before the next card is clicked: one launch after
        // the first card, two after the second. This also fixes the order of the launches compared
        // below.
        QTRY_COMPARE(m_launcher->opened.size(), qsizetype(name == u"fileCard_0"_s ? 1 : 2));
    }
    const QString flashcardsFile = savedFolder() + u"/Food Flashcards (음식).jpg"_s;
    const QString grammarFile = savedFolder() + u"/문법.pdf"_s;
    QCOMPARE(m_launcher->opened, (QList<QUrl>{QUrl::fromLocalFile(flashcardsFile), QUrl::fromLocalFile(grammarFile)}));
    // Message 0 announces the first file, so message 1 is the report of where it was saved.
    QCOMPARE(messages.at(1).at(0).toString(), u"Saved to "_s + flashcardsFile);
    for (const auto &message : std::as_const(messages))
        QVERIFY2(!message.at(0).toString().contains(u"not opened"_s), qPrintable(message.at(0).toString()));
}

// A script may be stored but not launched. The server labels it application/pdf on purpose: the
// refusal has to hold although the content type names a harmless kind.
void TestUserFolderDetailsPage::programIsSavedButNeverOpened()
{
    std::string script = file(1, 3, "setup.sh");
    script.replace(script.find("storage/files/f1.pdf"), 20, "storage/files/setup.sh");
    answerAll(page("files", {script}, 1, false), page("files", {}, 1, false), page("quiz_sets", {}, 1, false),
              page("quiz_sets", {}, 1, false));
    LoopbackServer::Answer body;
    body.body = "#!/bin/sh\necho hello\n";
    body.contentType = "application/pdf";
    m_server->answer("GET", "/api/storage/files/setup.sh", body);
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    auto *state = app->currentPage()->findChild<UserFolderDetailsState *>();
    QSignalSpy messages(state, &UserFolderDetailsState::message);
    QVERIFY(AppWindow::waitUntilAtRest(card));
    app->click(card);
    // Three messages: the announcement, the place where it was saved, and the refusal to open it.
    // Waiting for the third means the decision has been made before the launcher is checked.
    QTRY_COMPARE(messages.count(), 3);
    QCOMPARE(messages.at(1).at(0).toString(), u"Saved to "_s + savedFolder() + u"/setup.sh"_s);
    QCOMPARE(messages.at(2).at(0).toString(), u"This kind of file is not opened here, for safety"_s);
    QVERIFY(m_launcher->opened.isEmpty());
}

// The second row answers 200 but sends nothing for 1500 ms, well beyond the 300 ms stall limit the
// test sets. That limit is also where the "0.3 seconds" in the expected text comes from.
void TestUserFolderDetailsPage::failedDownloadSaysWhy_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not found") << 404 << 0 << u"Download failed (404)"_s;
    QTest::newRow("no data for too long") << 200 << 1500 << u"Error: The download stopped: no data for 0.3 seconds"_s;
}

void TestUserFolderDetailsPage::failedDownloadSaysWhy()
{
    QFETCH(int, status);
    QFETCH(int, delayMs);
    QFETCH(QString, shown);
    // The shorter limit holds as long as this object lives, so it stays in scope until the test
    // ends.
    const ScopedTimings stall([](Timings &t) { t.downloadStall = 300ms; });
    answerAll(page("files", {file(1, 3, "Notes")}, 1, false), page("files", {}, 1, false), page("quiz_sets", {}, 1, false),
              page("quiz_sets", {}, 1, false));
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.body = "%PDF-1.4\n";
    answer.contentType = "application/pdf";
    answer.delay = std::chrono::milliseconds(delayMs);
    m_server->answer("GET", "/api/storage/files/f1.pdf", answer);
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    auto *state = app->currentPage()->findChild<UserFolderDetailsState *>();
    QSignalSpy messages(state, &UserFolderDetailsState::message);
    QVERIFY(AppWindow::waitUntilAtRest(card));
    app->click(card);
    QTRY_COMPARE(messages.count(), 2);
    QCOMPARE(messages.at(1).at(0).toString(), shown);
    // A failed download must leave no partial file behind. If the folder was never created, the
    // listing is empty as well.
    QVERIFY(QDir(savedFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

// The body is 35 bytes long, so trickle sets the length of the download: about 2.1 seconds at 60
// ms a byte and about 1 second at 30 ms. It returns null when the page or its card does not come,
// and otherwise hands back a window whose card is ready to be clicked.
std::unique_ptr<AppWindow> TestUserFolderDetailsPage::openWithSlowFile(std::chrono::milliseconds trickle)
{
    answerAll(page("files", {file(1, 3, "Notes.pdf")}, 1, false), page("files", {}, 1, false),
              page("quiz_sets", {}, 1, false), page("quiz_sets", {}, 1, false));
    LoopbackServer::Answer slow;
    slow.body = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
    slow.contentType = "application/pdf";
    slow.trickle = trickle;
    m_server->answer("GET", "/api/storage/files/f1.pdf", slow);
    auto app = open(u"3"_s, false, 5);
    if (!app || !QTest::qWaitFor([&] { return app->find(u"fileCard_0"_s); }, 5000)
        || !AppWindow::waitUntilAtRest(app->find(u"fileCard_0"_s)))
        return nullptr;
    return app;
}

// The dialog is set to appear after 100 ms, and the download takes about 2 seconds, which leaves
// time to read the progress, try the card again and cancel.
void TestUserFolderDetailsPage::longDownloadShowsItsProgressWithCancel()
{
    const ScopedTimings shown([](Timings &t) { t.downloadProgress = 100ms; });
    auto app = openWithSlowFile(60ms);
    QVERIFY(app);
    QQuickItem *card = app->find(u"fileCard_0"_s);
    auto *state = app->currentPage()->findChild<UserFolderDetailsState *>();
    QSignalSpy messages(state, &UserFolderDetailsState::message);
    app->click(card);
    QQuickItem *detail = nullptr;
    QTRY_VERIFY((detail = app->find(u"downloadProgressDetail"_s)) && detail->isVisible());
    // The word "of" appears once the detail line gives the received amount against the total.
    QTRY_VERIFY2(textOf(detail).contains(u" of "_s), qPrintable(textOf(detail)));
    QCOMPARE(textOf(app->find(u"downloadProgressName"_s)), u"Notes.pdf"_s);
    // A second tap on the card while it runs starts nothing: the dialog is modal.
    app->click(card);
    app->click(app->find(u"downloadProgressCancel"_s));
    QTRY_VERIFY(!app->find(u"downloadProgressDetail"_s)->isVisible());
    waitRoundTrips(4); // time for a message that must not come after the cancel
    // The single message is the announcement at the start; a cancel brings neither a report of a
    // saved file nor an error.
    QCOMPARE(messages.count(), 1);
    // One copy of the list is kept, so that both iterators below belong to the same container.
    const auto requests = m_server->requests();
    QCOMPARE(std::count_if(requests.cbegin(), requests.cend(),
                           [](const LoopbackServer::Request &r) { return r.path == "/api/storage/files/f1.pdf"; }),
             1);
    QVERIFY(QDir(savedFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

// The page is left in the middle of a download. Nothing may be written or opened afterwards, even
// once the time the whole body needs has passed.
void TestUserFolderDetailsPage::leavingThePageStopsTheDownload()
{
    auto app = openWithSlowFile(30ms);
    QVERIFY(app);
    app->click(app->find(u"fileCard_0"_s));
    // Makes sure the download has really begun; leaving the page before the request went out would
    // test nothing.
    QTRY_COMPARE(m_server->lastRequest().path, std::string("/api/storage/files/f1.pdf"));
    Navigation().pop(app->currentPage());
    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);
    // Past the whole answer: nothing was kept and nothing opened.
    QTest::qWait(1500);
    QVERIFY(QDir(savedFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_launcher->opened.isEmpty());
}

void TestUserFolderDetailsPage::accessListThatDidNotComeShowsAFailure_data()
{
    QTest::addColumn<bool>("timesOut");
    QTest::newRow("no answer in time") << true;
    QTest::newRow("a server error") << false;
}

// Three lists come and one does not. The files tab must then say that it could not load, since
// calling the folder empty would be untrue, and the retry button must bring the files in.
void TestUserFolderDetailsPage::accessListThatDidNotComeShowsAFailure()
{
    QFETCH(bool, timesOut);
    m_env->secrets().values.insert(u"session"_s, u"s-5"_s);
    // With a limit of 300 ms for a request, the answer held back for 3 seconds comes far too late.
    const ScopedTimings quick([](Timings &t) { t.request = 300ms; });
    answerAll(page("files", {}, 1, false), page("files", {}, 1, false), page("quiz_sets", {}, 1, false),
              page("quiz_sets", {}, 1, false));
    LoopbackServer::Answer broken;
    if (timesOut) {
        // The late answer is itself valid and holds a file, so the failure shown can only come
        // from the time limit.
        broken.body = page("files", {file(1, 3, "Lesson 1")}, 1, false);
        broken.delay = 3s;
    } else {
        broken.status = 500;
        broken.body = R"({"success":false,"message":"Server error"})";
    }
    // Registered after answerAll so that it takes the place of the good answer for this one list.
    m_server->answer("GET", kGrantedFiles, broken);
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *failure = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((failure = app->find(u"failedState"_s)) && failure->isVisible(), 5000);
    QCOMPARE(textIn(failure, u"emptyTitle"_s), u"Could not load"_s);
    QCOMPARE(textIn(failure, u"emptyMessage"_s), u"Your files could not be loaded. Check your connection and try again."_s);
    QQuickItem *empty = app->find(u"emptyState"_s);
    // The quiz tab, whose lists came, is empty; the files tab never says so.
    QVERIFY(!empty || !empty->isVisible() || !app->find(u"filesTabView"_s)->isAncestorOf(empty));

    // Retry asks again and shows what comes.
    answerAll(page("files", {file(1, 3, "Lesson 1")}, 1, false), page("files", {}, 1, false),
              page("quiz_sets", {}, 1, false), page("quiz_sets", {}, 1, false));
    QQuickItem *retry = AppWindow::findVisual(failure, u"retryButton"_s);
    QVERIFY(retry);
    app->click(retry);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)) && card->isVisible());
    QCOMPARE(textIn(card, u"cardTitle"_s), u"Lesson 1"_s);
    // The pointer is still read after the retry, so the failure view is expected to be hidden, not
    // destroyed.
    QVERIFY(!failure->isVisible());
}

// A double click activates the card twice in quick succession. The second activation must not
// start another fetch or open the file a second time.
void TestUserFolderDetailsPage::fileCardActivatedTwiceDownloadsOnce()
{
    m_env->secrets().values.insert(u"session"_s, u"s-5"_s);
    answerAll(page("files", {file(1, 3, "Lesson 1.pdf")}, 1, false), page("files", {}, 1, false),
              page("quiz_sets", {}, 1, false), page("quiz_sets", {}, 1, false));
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/storage/files/f1.pdf", pdf);
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    QVERIFY(AppWindow::waitUntilAtRest(card));
    KeyWalk::doubleClick(*app, card);
    QTRY_COMPARE(m_launcher->opened.size(), qsizetype(1));
    // The first launch may come before a second download has had time to show itself, so both
    // counts are taken again after a quiet while.
    waitRoundTrips(4);
    size_t fetches = 0;
    for (const auto &request : m_server->requests())
        fetches += request.path == "/api/storage/files/f1.pdf" ? 1 : 0;
    QCOMPARE(fetches, size_t(1));
    QCOMPARE(m_launcher->opened.size(), qsizetype(1));
}

// Tab goes round the page and every stop is something on view in the window: never a card of
// the tab not shown, nor the shown tab's page itself, which draws no ring.
void TestUserFolderDetailsPage::tabStopsOnlyWhereTheEyeCanFollow()
{
    answerAll(page("files", {file(1, 3, "Granted notes")}, 1, false), page("files", {file(2, 3, "Locked A")}, 1, false),
              page("quiz_sets", {quizSet(4, 3, "Mock")}, 1, false), page("quiz_sets", {}, 1, false));
    auto app = open(u"3"_s, false, 5);
    QVERIFY(app);
    // Cards of both tabs must exist first; without the hidden quiz card the walk could not show
    // that it is skipped.
    QTRY_VERIFY(app->find(u"fileCard_1"_s) && app->find(u"quizCard_0"_s));
    QVERIFY(app->isSettled());
    // The window's area in scene coordinates, the same system the focused item is mapped to below.
    const QRectF view(QPointF(0, 0), app->window->size());
    QStringList stops;
    for (int i = 0; i < 16; ++i) {
        app->press(Qt::Key_Tab);
        QQuickItem *focus = app->window->activeFocusItem();
        QVERIFY(focus);
        const QRectF shown = focus->mapRectToScene(QRectF(0, 0, focus->width(), focus->height()));
        // Items without an object name are listed by class name, so that the route in a failure
        // message has no blanks.
        stops << (focus->objectName().isEmpty() ? QString::fromUtf8(focus->metaObject()->className()) : focus->objectName());
        // The centre of the item has to lie inside the window. isVisible() alone is not enough,
        // because an item moved out to the side, like a card of the other tab, can still count as
        // visible.
        QVERIFY2(focus->isVisible() && view.contains(shown.center()) && focus->objectName() != u"filesTabView"_s,
                 qPrintable(u"stop %1 is out of sight at %2,%3; stops: %4"_s.arg(stops.last())
                                .arg(shown.x()).arg(shown.y()).arg(stops.join(u", "_s))));
    }
    // Guards against a walk that passes by staying in the header: the focus must have reached the
    // cards, and the second card, which is the locked one, must be a stop too.
    QVERIFY2(stops.contains(u"fileCard_1"_s), qPrintable(stops.join(u", "_s)));
}

// Supplies the program's entry point for this test class. The .moc file has to be included after
// the class because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
OVIK_TEST_MAIN(TestUserFolderDetailsPage)
#include "tst_user_folder_details_page.moc"
