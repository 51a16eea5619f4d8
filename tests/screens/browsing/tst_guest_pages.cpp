/*
 * Drives the application window against a loopback HTTP server and checks what a guest sees and
 * can open. A test first scripts the server's JSON answers, then starts the window and reaches a
 * page, by a direct push or by keys, and finally polls the page's items, which it finds by object
 * name. The server, environment, documents folder and launcher are shared members that init()
 * builds anew and cleanup() takes down, while the window is local to the test and so is gone
 * before cleanup() runs. Answers must be registered before the window opens, because the pages ask
 * for their data as they load.
 */
#include "app_window.h"
#include "keyboard_walk_browsing.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "recording_launcher.h"
#include "scoped_timings.h"
#include "screens/browsing/content_downloader.h"
#include "screens/browsing/guest_folder_content_state.h"
#include "screens/navigation.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The 4 in the two folder paths must agree with the folderId that openFolderContent() hands over
// and with the id of the folder that the key test opens.
const std::string kFolders = "/api/public/folders";
const std::string kFiles = "/api/public/folder/4/files";
const std::string kQuizSets = "/api/public/folder/4/quiz-sets";

// Builds one JSON object by joining strings. The name goes in unescaped, so a quote or backslash
// in it would break the answer. folder(4, "Week 1", 1) gives {"id":4,"name":"Week
// 1","icon_path":null,"file_count":1}.
std::string folder(int id, const std::string &name, int fileCount = 0)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","icon_path":null,"file_count":)"
           + std::to_string(fileCount) + "}";
}

// Wraps ready-made folder objects in one page of the list. The total stays at 30 whatever is
// passed, so a test that expects "3 folders available" also shows that the label does not come
// from it.
std::string foldersAnswer(const std::vector<std::string> &folders, int page, int lastPage)
{
    // The comma goes before an item once the list has text, so one item gets none and an empty
    // vector leaves a valid empty array.
    std::string list;
    for (const std::string &f : folders)
        list += (list.empty() ? "" : ",") + f;
    return R"({"success":true,"data":{"folders":[)" + list + R"(],"pagination":{"current_page":)"
           + std::to_string(page) + R"(,"last_page":)" + std::to_string(lastPage) + R"(,"total":30}}})";
}

// The path is built from the id: id 1 gives "storage/files/f1.pdf", which is 20 characters long.
// Tests that need another path replace exactly that text, so a change of the format here must be
// carried over to them.
std::string file(int id, const std::string &name, const std::string &access, const std::string &status)
{
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","file_path":"storage/files/f)"
           + std::to_string(id) + R"(.pdf","icon_path":null,"access_type":")" + access + R"(","status":")" + status
           + R"("})";
}

// The status is fixed at "published", which leaves the access type as the one field by which these
// tests make a quiz set public or not.
std::string quizSet(int id, const std::string &title, const std::string &access, int questions = 0)
{
    return R"({"id":)" + std::to_string(id) + R"(,"title":")" + title + R"(","icon_path":null,"question_count":)"
           + std::to_string(questions) + R"(,"access_type":")" + access + R"(","status":"published"})";
}

// Serves both lists of the folder page: key names the array, "files" or "quiz_sets". total_pages
// and total_items are constants, so has_next_page is what a test sets to tell a last page from an
// earlier one.
std::string itemsAnswer(const char *key, const std::vector<std::string> &items, int page, bool hasNext)
{
    std::string list;
    for (const std::string &i : items)
        list += (list.empty() ? "" : ",") + i;
    return std::string(R"({"success":true,"data":{"folder":{"id":4,"name":"Week 1"},")") + key + R"(":[)" + list
           + R"(],"pagination":{"page":)" + std::to_string(page) + R"(,"total_pages":2,"total_items":3,"has_next_page":)"
           + (hasNext ? "true" : "false") + "}}}";
}

// A missing item reads as an empty string. That lets QTRY_COMPARE poll for text before the item
// exists, and turns an absent item into a failed comparison instead of a crash.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

} // namespace

// The guest's public folder list and folder content page, in the real window.
class TestGuestPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, and for a data-driven one
    // around each of its rows, so no row sees another's server or files.
    void init();
    void cleanup();

    // Qt Test pairs a data function with its test by the _data suffix, so the two names must be
    // changed together.
    void folderListSearchesLocally_data();
    void folderListSearchesLocally();
    void folderListFillsTheViewFromTheEmptyState();
    void nextPageKeepsTheRowsAndTheScrollPosition();
    void guestSeesOnlyPublicItems();
    void contentListKeepsLoadingWhilePagesHoldNothingPublic();
    void contentNextPageKeepsTheCardsInView();
    void folderWithNothingPublicShowsTheEmptyState();
    void quizSetOpensThePlayerAsGuest();
    void fileSavesWithoutSession();
    void guestOpensAFolderAndAFileByKeys();
    void focusedCardBelowTheFoldIsScrolledIntoView();
    void cardActivatedTwiceOpensOnce_data();
    void cardActivatedTwiceOpensOnce();

private:
    // The window openers return null when a page is not reached in time, and the caller checks
    // that with QVERIFY. They can't use QVERIFY themselves, since on failure it returns without a
    // value.
    std::unique_ptr<AppWindow> startGuest();
    // The guest home, at rest.
    std::unique_ptr<AppWindow> openGuestHome();
    // Folder 4 holds one file, "Report", saved from /api/docs/Report.pdf.
    void serveFolderWithAFile();
    std::unique_ptr<AppWindow> openFolderContent();

    // Declared in the order of their creation. The environment is given the server's origin, so
    // the server has to be there before it and outlive it.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_documents;
    // Borrowed from m_env, so it is valid only while the environment exists.
    RecordingLauncher *m_launcher = nullptr;
};

// The order matters: the environment needs the origin of a running server, and the launcher comes
// from the environment. A failed QVERIFY leaves the function at once, and Qt Test then skips the
// test itself.
void TestGuestPages::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    // The 401 makes the app start without a signed-in user, even in the tests that put a left-over
    // session among the secrets.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
    // A new folder per test keeps a file saved earlier from meeting the one a test expects. The
    // downloader's setting is static and outlives the test, so it has to be set again each time.
    m_documents = std::make_unique<QTemporaryDir>();
    ContentDownloader::setSavedFolderForTesting(m_documents->path());
    m_launcher = &m_env->recordLaunches();
}

// Undoes init() backwards: the borrowed pointer is dropped before its owner, and the server goes
// last because the environment was set up with its origin.
void TestGuestPages::cleanup()
{
    m_launcher = nullptr;
    m_documents.reset();
    m_env.reset();
    m_server.reset();
}

// Reaches the folder list by pushing the page, without clicking through the home page, so these
// tests don't depend on the tile there.
std::unique_ptr<AppWindow> TestGuestPages::startGuest()
{
    auto app = std::make_unique<AppWindow>();
    // The push below starts from the current page, so the home page must be in place and settled
    // first. The 5000 ms are an upper limit; the wait ends as soon as the condition holds.
    if (!app->isReady() || !QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage" && app->isSettled(); }, 5000))
        return {};
    Navigation().push(app->currentPage(), u"GuestFreeFilesQuizSets"_s);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"GuestFreeFilesQuizSets" && app->isSettled(); }, 5000))
        return {};
    return app;
}

// Stops on the home page, for the test that walks on from there by keys. The conditions run from
// left to right, so the tile is looked up only once the home page is there.
std::unique_ptr<AppWindow> TestGuestPages::openGuestHome()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady() || !KeyWalk::waitForPage(*app, u"HomePage"_s)
        || !AppWindow::waitUntilAtRest(app->find(u"tile_publicContent"_s)))
        return {};
    return app;
}

void TestGuestPages::serveFolderWithAFile()
{
    std::string report = file(1, "Report", "all", "active");
    // The 20 is the length of the text being replaced. It fits only while the id has one digit,
    // and if the text were not found, replace() would throw std::out_of_range. The file then has
    // the path "docs/Report.pdf", which the app asks for as /api/docs/Report.pdf.
    report.replace(report.find("storage/files/f1.pdf"), 20, "docs/Report.pdf");
    m_server->answerJson("GET", kFiles, 200, itemsAnswer("files", {report}, 1, false));
    m_server->answerJson("GET", kQuizSets, 200, itemsAnswer("quiz_sets", {}, 1, false));
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/docs/Report.pdf", pdf);
}

std::unique_ptr<AppWindow> TestGuestPages::openFolderContent()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady() || !QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage" && app->isSettled(); }, 5000))
        return {};
    // The name handed over differs on purpose from the "Week 1" in the server's answer and carries
    // markup, so the title check can tell where the name came from and whether the tags were
    // interpreted.
    Navigation().push(app->currentPage(), u"GuestFolderContentPage"_s,
                      {{u"folderId"_s, 4}, {u"folderName"_s, u"Week <b>1</b>"_s}});
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"GuestFolderContentPage" && app->isSettled(); }, 5000))
        return {};
    return app;
}

void TestGuestPages::folderListSearchesLocally_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("no search") << QString() << QStringList{u"Grammar Basics"_s, u"Listening"_s, u"Mock Grammar"_s};
    QTest::newRow("capitals match small letters") << u"GRAMMAR"_s << QStringList{u"Grammar Basics"_s, u"Mock Grammar"_s};
    // "grammar " with its blank is found in "Grammar Basics" but not in "Mock Grammar", where the
    // word ends the name. Trimming the search text would bring the second one back and fail this
    // row.
    QTest::newRow("a trailing blank is kept") << u"grammar "_s << QStringList{u"Grammar Basics"_s};
    QTest::newRow("nothing matches") << u"zzz"_s << QStringList{};
}

void TestGuestPages::folderListSearchesLocally()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    // Without a stored session the Cookie check below would prove nothing, as there would be
    // nothing to send.
    m_env->secrets().values.insert(u"session"_s, u"left-over"_s);
    m_server->answerJson("GET", kFolders, 200,
                         foldersAnswer({folder(1, "Grammar Basics", 2), folder(2, "Listening"), folder(3, "Mock Grammar", 1)}, 1, 1));
    auto app = startGuest();
    QVERIFY(app);
    // Waiting for the label also makes sure that the answer has arrived before the recorded
    // requests are looked through.
    QTRY_COMPARE(textOf(app->find(u"folderCount"_s)), u"3 folders available"_s);
    // The public list goes without any session.
    for (const auto &request : m_server->requests()) {
        // Other requests are recorded too and may carry the session, so the check is limited to
        // the folder list's path.
        if (request.path == kFolders) {
            QVERIFY(!request.hasHeader("Cookie"));
            QCOMPARE(request.queryValue("per_page"), std::string("20"));
        }
    }
    QCOMPARE(textOf(app->find(u"folderSubtitle"_s)), u"Public access  ·  2 items"_s);

    // Taken after the list has loaded, so any further request must come from the search.
    const size_t before = m_server->requestCount();
    app->find(u"searchField"_s)->setProperty("text", search);
    // The label has no singular form: one match gives "1 folders available". Waiting for the new
    // number also keeps the loop below from reading cards of the unfiltered list.
    QTRY_COMPARE(textOf(app->find(u"folderCount"_s)), u"%1 folders available"_s.arg(shown.size()));
    QStringList names;
    // Cards are numbered by their row in the filtered list, not in the server's answer. For
    // "GRAMMAR", row 1 is "Mock Grammar", although it came third.
    for (int row = 0; row < shown.size(); ++row) {
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = app->find(u"folderCard_%1"_s.arg(row))));
        names.append(textOf(AppWindow::findVisual(card, u"folderName"_s)));
    }
    QCOMPARE(names, shown);
    // The empty state must be hidden when there are matches, so this checks both directions.
    QCOMPARE(app->find(u"emptyState"_s)->isVisible(), shown.isEmpty());
    if (shown.isEmpty())
        QCOMPARE(textOf(app->find(u"emptyTitle"_s)), u"No folders available"_s);
    // The search never asks the server.
    QCOMPARE(m_server->requestCount(), before);
}

void TestGuestPages::folderListFillsTheViewFromTheEmptyState()
{
    // Page 1 holds no match for the search; the match is on page 3.
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200, foldersAnswer({folder(1, "Listening")}, 1, 3));
    m_server->answerJsonWhen("GET", kFolders, "page", "2", 200, foldersAnswer({folder(2, "Reading")}, 2, 3));
    m_server->answerJsonWhen("GET", kFolders, "page", "3", 200, foldersAnswer({folder(3, "Vocabulary")}, 3, 3));
    auto app = startGuest();
    QVERIFY(app);
    // After this the view has no card, and so nothing to scroll that could ask for a further page.
    // The list has to go on by itself: page 1 with "Listening" and page 2 with "Reading" add no
    // match, and page 3 brings "Vocabulary" as row 0.
    app->find(u"searchField"_s)->setProperty("text", u"vocab"_s);
    QTRY_VERIFY(app->find(u"folderCard_0"_s));
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"folderCard_0"_s), u"folderName"_s)), u"Vocabulary"_s);
    QTRY_COMPARE(textOf(app->find(u"folderCount"_s)), u"1 folders available"_s);
    // The last page ends the paging (the wait gives a further request time to come).
    waitRoundTrips(4);
    // Three folder pages plus one other request, which fits the /api/auth/me answer that init()
    // prepares. A page asked for twice, or a fourth page, would raise the number.
    QCOMPARE(m_server->requestCount(), size_t(4));
}

void TestGuestPages::nextPageKeepsTheRowsAndTheScrollPosition()
{
    // Twenty rows make the list much taller than the view, so the end is far enough away for page
    // 2 to wait until the test scrolls.
    std::vector<std::string> first;
    for (int id = 1; id <= 20; ++id)
        first.push_back(folder(id, "Folder " + std::to_string(id)));
    m_server->answerJsonWhen("GET", kFolders, "page", "1", 200, foldersAnswer(first, 1, 2));
    // The delay leaves time to note the last card and the scroll position before the new rows
    // arrive. Answered at once, page 2 could be in the list before there is anything to compare
    // with.
    LoopbackServer::Answer second{.body = foldersAnswer({folder(21, "Folder 21"), folder(22, "Folder 22")}, 2, 2),
                                  .delay = 300ms};
    m_server->answerWhen("GET", kFolders, "page", "2", second);
    auto app = startGuest();
    QVERIFY(app);
    QQuickItem *list = app->find(u"folderList"_s);
    QTRY_COMPARE(list->property("count").toInt(), 20);
    QVERIFY(list->property("contentHeight").toReal() > 2 * list->height());
    // Page 1 and one other request. This shows that page 2 was not asked for before the scrolling,
    // so the third request below is the result of it.
    QCOMPARE(m_server->requestCount(), size_t(2));

    // Near the end the next page is asked for; the rows shown meanwhile stay where they are.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE(m_server->requestCount(), size_t(3));
    QTRY_VERIFY(app->find(u"folderCard_19"_s));
    // A QPointer turns null when its item is destroyed. The checks after the new rows arrive thus
    // notice a card that was deleted and made again, even if the new one looks the same.
    QPointer<QQuickItem> lastCard = app->find(u"folderCard_19"_s);
    const qreal scrolledTo = list->property("contentY").toReal();
    QVERIFY(scrolledTo > 0);
    QTRY_COMPARE(list->property("count").toInt(), 22);
    QCOMPARE(list->property("contentY").toReal(), scrolledTo);
    QVERIFY(lastCard);
    QCOMPARE(app->find(u"folderCard_19"_s), lastCard.data());
    QCOMPARE(textOf(app->find(u"folderCount"_s)), u"22 folders available"_s);
}

void TestGuestPages::guestSeesOnlyPublicItems()
{
    // Of the five files two remain. "All" with "ACTIVE" passes because case is ignored;
    // "logged_in" and "inactive" drop out; " all" drops out because the blank is not trimmed; the
    // file without a name stays and gets a substitute title.
    m_server->answerJson("GET", kFiles, 200,
                         itemsAnswer("files",
                                     {file(1, "Shown", "All", "ACTIVE"), file(2, "Members only", "logged_in", "active"),
                                      file(3, "Inactive", "all", "inactive"), file(4, "Leading blank", " all", "active"),
                                      file(5, "", "all", "active")},
                                     1, false));
    m_server->answerJson("GET", kQuizSets, 200,
                         itemsAnswer("quiz_sets", {quizSet(7, "Mock", "ALL", 40), quizSet(8, "Private", "private")}, 1, false));
    auto app = openFolderContent();
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"fileCard_1"_s));
    // Row numbers count the visible files, so with two of them the last card is fileCard_1 and a
    // fileCard_2 would mean that a filtered file slipped through.
    QVERIFY(!app->find(u"fileCard_2"_s));
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"fileCard_0"_s), u"cardTitle"_s)), u"Shown"_s);
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"fileCard_1"_s), u"cardTitle"_s)), u"Unnamed File"_s);
    QVERIFY(app->find(u"quizSetCard_0"_s));
    QVERIFY(!app->find(u"quizSetCard_1"_s));
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"quizSetCard_0"_s), u"cardSubtitle"_s)),
             u"Open access   40 questions"_s);
    // Quiz sets stand above files, with the gap between them.
    QVERIFY(app->find(u"quizSetsHeader"_s)->mapToScene({0, 0}).y() < app->find(u"filesHeader"_s)->mapToScene({0, 0}).y());
    QVERIFY(app->find(u"sectionGap"_s)->isVisible());
    // The header counts the files shown, 2, not the 5 that the server sent.
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"filesHeader"_s), u"sectionCount"_s)), u"2"_s);
    // The name is shown as it was handed over, as plain text.
    QCOMPARE(app->find(u"folderTitle"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(textOf(app->find(u"folderTitle"_s)), u"Week <b>1</b>"_s);
}

void TestGuestPages::contentListKeepsLoadingWhilePagesHoldNothingPublic()
{
    m_server->answerJsonWhen("GET", kFiles, "page", "1", 200,
                             itemsAnswer("files", {file(1, "Private", "private", "active")}, 1, true));
    // Page 1 holds just a private file but announces a next page. Nothing can be shown or scrolled
    // at that point, so the card can appear only if the page goes on loading without the user.
    m_server->answerJsonWhen("GET", kFiles, "page", "2", 200,
                             itemsAnswer("files", {file(2, "Public on page 2", "all", "active")}, 2, false));
    m_server->answerJson("GET", kQuizSets, 200, itemsAnswer("quiz_sets", {}, 1, false));
    auto app = openFolderContent();
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"fileCard_0"_s));
    QCOMPARE(textOf(AppWindow::findVisual(app->find(u"fileCard_0"_s), u"cardTitle"_s)), u"Public on page 2"_s);
    // With no quiz sets there is nothing to set the files apart from, so the gap must stay hidden.
    QVERIFY(!app->find(u"sectionGap"_s)->isVisible());
    QVERIFY(!app->find(u"emptyState"_s)->isVisible());
}

// The quiz sets' next page comes in between the quiz sets and the files shown under them:
// the cards in view stay as they are, where they are.
void TestGuestPages::contentNextPageKeepsTheCardsInView()
{
    std::vector<std::string> first;
    for (int id = 1; id <= 8; ++id)
        first.push_back(quizSet(id, "Mock " + std::to_string(id), "all"));
    m_server->answerJsonWhen("GET", kQuizSets, "page", "1", 200, itemsAnswer("quiz_sets", first, 1, true));
    // The delay keeps page 2 on its way while the cards and the scroll position are noted.
    LoopbackServer::Answer second{.body = itemsAnswer("quiz_sets", {quizSet(9, "Mock 9", "all")}, 2, false),
                                  .delay = 300ms};
    m_server->answerWhen("GET", kQuizSets, "page", "2", second);
    m_server->answerJson("GET", kFiles, 200,
                         itemsAnswer("files", {file(1, "Notes 1", "all", "active"), file(2, "Notes 2", "all", "active")}, 1,
                                     false));
    auto app = openFolderContent();
    QVERIFY(app);
    QQuickItem *list = app->find(u"contentList"_s);
    QTRY_VERIFY(app->find(u"quizSetCard_0"_s));
    // A precondition of the test: the content must reach well past the view, otherwise page 2
    // could be asked for before any scrolling.
    QVERIFY(list->property("contentHeight").toReal() > list->height() + 400);
    // The number of quiz sets is read from the page's state object, because cards exist for only
    // part of the rows and don't tell when the ninth has arrived.
    auto *state = app->currentPage()->findChild<GuestFolderContentState *>();
    QVERIFY(state);
    QCOMPARE(state->visibleQuizSets()->count(), 8);

    // Searches the recorded requests for this one page, since a plain request count would mix in
    // those for the files.
    const auto secondPageAsked = [&] {
        for (const auto &request : m_server->requests()) {
            if (request.path == kQuizSets && request.queryValue("page") == "2")
                return true;
        }
        return false;
    };
    QVERIFY(!secondPageAsked());
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_VERIFY(secondPageAsked());
    // The cards at the end, taken while the second page is on its way.
    QTRY_VERIFY(app->find(u"fileCard_1"_s) && app->find(u"quizSetCard_7"_s));
    QPointer<QQuickItem> lastFile = app->find(u"fileCard_1"_s);
    QPointer<QQuickItem> lastQuizSet = app->find(u"quizSetCard_7"_s);
    // Still eight, so the cards and the position were taken before the insertion. If this fails,
    // the answer came too early for the comparison to mean anything.
    QCOMPARE(state->visibleQuizSets()->count(), 8);
    const qreal scrolledTo = list->property("contentY").toReal();
    QVERIFY(scrolledTo > 0);
    QTRY_COMPARE(state->visibleQuizSets()->count(), 9);
    QTRY_VERIFY(app->find(u"quizSetCard_8"_s));
    QCOMPARE(list->property("contentY").toReal(), scrolledTo);
    QVERIFY(lastFile && lastQuizSet);
    // The same objects, not merely cards with the same names: rebuilding the list would create new
    // ones.
    QCOMPARE(app->find(u"fileCard_1"_s), lastFile.data());
    QCOMPARE(app->find(u"quizSetCard_7"_s), lastQuizSet.data());
    // The ninth quiz set went in above the files instead of being added at the end of the list.
    QVERIFY(lastFile->mapToScene({0, 0}).y() > app->find(u"quizSetCard_8"_s)->mapToScene({0, 0}).y());
}

void TestGuestPages::folderWithNothingPublicShowsTheEmptyState()
{
    m_server->answerJson("GET", kFiles, 200, itemsAnswer("files", {file(1, "Members", "logged_in", "active")}, 1, false));
    m_server->answerJson("GET", kQuizSets, 200, itemsAnswer("quiz_sets", {quizSet(2, "Mine", "private")}, 1, false));
    auto app = openFolderContent();
    QVERIFY(app);
    QTRY_VERIFY(app->find(u"emptyState"_s)->isVisible());
    QCOMPARE(textOf(app->find(u"emptyTitle"_s)), u"No public content"_s);
    QVERIFY(!app->find(u"contentList"_s)->isVisible());

    // Retry loads both lists again.
    m_server->clearRequests();
    // Replaces the answer given for the files, while the quiz sets stay private. The retry
    // therefore has something new to show in one list only.
    m_server->answerJson("GET", kFiles, 200, itemsAnswer("files", {file(1, "Now public", "all", "active")}, 1, false));
    app->click(app->find(u"retryButton"_s));
    QTRY_VERIFY(app->find(u"fileCard_0"_s));
    // The card may show before the quiz sets are asked for again.
    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    // Together with the count of two, the set of both paths means that each list was asked for
    // exactly once.
    std::set<std::string> asked;
    for (const auto &request : m_server->requests())
        asked.insert(request.path);
    QVERIFY(asked == (std::set<std::string>{kFiles, kQuizSets}));
}

void TestGuestPages::quizSetOpensThePlayerAsGuest()
{
    m_server->answerJson("GET", kFiles, 200, itemsAnswer("files", {}, 1, false));
    m_server->answerJson("GET", kQuizSets, 200, itemsAnswer("quiz_sets", {quizSet(7, "Mock Test", "all", 3)}, 1, false));
    auto app = openFolderContent();
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"quizSetCard_0"_s)));
    // A click goes to a position on the screen, so a card that is still moving could be missed.
    QVERIFY(AppWindow::waitUntilAtRest(card));
    app->click(card);
    QTRY_COMPARE(app->currentPageName(), u"UserQuizLoadPage"_s);
    QQuickItem *loader = app->currentPage();
    QCOMPARE(loader->property("quizSetId").toInt(), 7);
    QCOMPARE(loader->property("quizSetName").toString(), u"Mock Test"_s);
    QCOMPARE(loader->property("folderId").toString(), u"4"_s);
    QCOMPARE(loader->property("userEmail").toString(), u"guest"_s);
    QCOMPARE(loader->property("isAdmin").toBool(), false);
    QCOMPARE(loader->property("fullName").toString(), u"Guest"_s);
    // The page gets "guest" as the user's mail but no session mail, which sets this call apart
    // from one for a signed-in user.
    QCOMPARE(loader->property("sessionEmail").toString(), QString());
}

void TestGuestPages::fileSavesWithoutSession()
{
    // A session left from an earlier login never goes with a guest's download.
    m_env->secrets().values.insert(u"session"_s, u"left-over"_s);
    std::string report = file(1, "Report 1", "all", "active");
    // The server path ends in capitals while the file is expected as "Report 1.pdf". The saved
    // name thus comes from the title with a small-letter extension, not from the path.
    report.replace(report.find("storage/files/f1.pdf"), 20, "docs/Report.PDF");
    m_server->answerJson("GET", kFiles, 200, itemsAnswer("files", {report}, 1, false));
    m_server->answerJson("GET", kQuizSets, 200, itemsAnswer("quiz_sets", {}, 1, false));
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/docs/Report.PDF", pdf);
    auto app = openFolderContent();
    QVERIFY(app);
    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    auto *state = app->currentPage()->findChild<GuestFolderContentState *>();
    QVERIFY(state);
    // Must be connected before the click, or the first message, "Opening", could be missed.
    QSignalSpy messages(state, &GuestFolderContentState::message);
    QVERIFY(AppWindow::waitUntilAtRest(card));
    app->click(card);
    // The second message reports the saved file, so waiting for it also means that the file can be
    // looked for on disk.
    QTRY_COMPARE(messages.count(), 2);
    QCOMPARE(messages.at(0).at(0).toString(), u"Opening: Report 1\u2026"_s);
    const QString saved = m_documents->path() + u"/Report 1.pdf"_s;
    QCOMPARE(messages.at(1).at(0).toString(), u"Saved to "_s + saved);
    QVERIFY(QFile::exists(saved));
    QCOMPARE(m_server->lastRequest().path, std::string("/api/docs/Report.PDF"));
    QVERIFY(!m_server->lastRequest().hasHeader("Cookie"));
    // Polled because the launch may come after the message.
    QTRY_COMPARE(m_launcher->opened.size(), qsizetype(1));
}

void TestGuestPages::guestOpensAFolderAndAFileByKeys()
{
    // The folder with id 4 comes first, as the answers for its content are registered under that
    // id. The second folder gives the Down key somewhere to go.
    m_server->answerJson("GET", kFolders, 200, foldersAnswer({folder(4, "Week 1", 1), folder(5, "Week 2")}, 1, 1));
    serveFolderWithAFile();
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(KeyWalk::activate(*app, app->find(u"tile_publicContent"_s)));
    QVERIFY(KeyWalk::waitForPage(*app, u"GuestFreeFilesQuizSets"_s));

    QQuickItem *first = nullptr;
    QTRY_VERIFY((first = app->find(u"folderCard_0"_s)));
    QVERIFY(AppWindow::waitUntilAtRest(first));
    QVERIFY(KeyWalk::tabTo(*app, first));
    QVERIFY(first->property("visualFocus").toBool());
    // Having the focus is not enough: the visible ring must point at the card as well.
    QCOMPARE(app->find(u"focusRing"_s)->property("target").value<QQuickItem *>(), first);
    // Down and Up move between the cards.
    QTest::keyClick(app->window, Qt::Key_Down);
    QCOMPARE(app->window->activeFocusItem(), app->find(u"folderCard_1"_s));
    QTest::keyClick(app->window, Qt::Key_Up);
    QCOMPARE(app->window->activeFocusItem(), first);
    QTest::keyClick(app->window, Qt::Key_Return);
    QVERIFY(KeyWalk::waitForPage(*app, u"GuestFolderContentPage"_s));
    QCOMPARE(app->currentPage()->property("folderId").toInt(), 4);

    QQuickItem *card = nullptr;
    QTRY_VERIFY((card = app->find(u"fileCard_0"_s)));
    QVERIFY(AppWindow::waitUntilAtRest(card));
    QVERIFY(KeyWalk::tabTo(*app, card));
    QCOMPARE(card->property("text").toString(), u"Report"_s);
    // The folder was opened with Return and the file is opened with Space, so the test covers both
    // keys.
    QTest::keyClick(app->window, Qt::Key_Space);
    QTRY_COMPARE(m_launcher->opened.size(), qsizetype(1));
    QCOMPARE(m_launcher->opened.first().fileName(), u"Report.pdf"_s);
}

void TestGuestPages::focusedCardBelowTheFoldIsScrolledIntoView()
{
    std::vector<std::string> folders;
    for (int id = 1; id <= 20; ++id)
        folders.push_back(folder(id, "Folder " + std::to_string(id)));
    // One page in all, so no rows are added while the focus moves through the twenty cards.
    m_server->answerJson("GET", kFolders, 200, foldersAnswer(folders, 1, 1));
    auto app = startGuest();
    QVERIFY(app);
    QQuickItem *first = nullptr;
    QTRY_VERIFY((first = app->find(u"folderCard_0"_s)));
    QVERIFY(AppWindow::waitUntilAtRest(first));
    QVERIFY(KeyWalk::tabTo(*app, first));
    auto *list = app->find(u"folderList"_s);
    QVERIFY(list);
    // Row 0 already has the focus, so 19 key presses reach row 19.
    for (int row = 1; row < 20; ++row) {
        // Past the cards the list has made, too.
        QTest::keyClick(app->window, Qt::Key_Down);
        auto *focused = app->window->activeFocusItem();
        QVERIFY(focused);

        QCOMPARE(focused->objectName(), u"folderCard_%1"_s.arg(row));
        // The whole card lies inside the list's visible area.
        const QRectF shown = focused->mapRectToItem(list, QRectF(0, 0, focused->width(), focused->height()));
        // Half a pixel of tolerance allows for rounding of positions. In a list 600 high, a card
        // ending at 600.4 passes and one ending at 601 fails.
        QVERIFY2(shown.top() >= -0.5 && shown.bottom() <= list->height() + 0.5,
                 qPrintable(u"card %1 at %2..%3 of %4"_s.arg(row).arg(shown.top()).arg(shown.bottom()).arg(list->height())));
    }
}

void TestGuestPages::cardActivatedTwiceOpensOnce_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("byKeys");

    QTest::newRow("file, double click") << u"fileCard_0"_s << false;
    QTest::newRow("file, Return twice") << u"fileCard_0"_s << true;
    QTest::newRow("folder, double click") << u"folderCard_0"_s << false;
    QTest::newRow("folder, Return twice") << u"folderCard_0"_s << true;
}

void TestGuestPages::cardActivatedTwiceOpensOnce()
{
    QFETCH(QString, card);
    QFETCH(bool, byKeys);
    m_server->answerJson("GET", kFolders, 200, foldersAnswer({folder(4, "Week 1", 1)}, 1, 1));
    serveFolderWithAFile();
    // The prefix of the card's name picks the page that holds it, so a new data row must start
    // with "file" or "folder".
    auto app = card.startsWith(u"folder"_s) ? startGuest() : openFolderContent();
    QVERIFY(app);
    QQuickItem *target = nullptr;
    QTRY_VERIFY((target = app->find(card)));
    QVERIFY(AppWindow::waitUntilAtRest(target));
    // Noted before the activation, since the depth depends on how the page was reached.
    const int depth = app->stack->property("depth").toInt();
    m_server->clearRequests();
    if (byKeys) {
        QVERIFY(KeyWalk::tabTo(*app, target));
        // No wait between the two presses, so the second arrives while the first is still taking
        // effect.
        QTest::keyClick(app->window, Qt::Key_Return);
        QTest::keyClick(app->window, Qt::Key_Return);
    } else {
        KeyWalk::doubleClick(*app, target);
    }
    if (card.startsWith(u"file"_s)) {
        QTRY_COMPARE(m_launcher->opened.size(), qsizetype(1));
        // Gives a second launch time to happen. Without the wait, the check for one launch would
        // pass simply because it ran too early.
        waitRoundTrips(4);
        QCOMPARE(m_launcher->opened.size(), qsizetype(1));
        size_t fetches = 0;
        for (const auto &request : m_server->requests())
            fetches += request.path == "/api/docs/Report.pdf" ? 1 : 0;
        // One fetch shows that the second activation was dropped before the download, not just
        // before the launch.
        QCOMPARE(fetches, size_t(1));
    } else {
        QVERIFY(KeyWalk::waitForPage(*app, u"GuestFolderContentPage"_s));
        // One page deeper, not two: a second push of the same page would leave the page name right
        // and show up only here.
        QCOMPARE(app->stack->property("depth").toInt(), depth + 1);
    }
}

// The class with Q_OBJECT is declared in this source file, so the generated moc file has to be
// included after it; otherwise its meta-object code would be missing at link time.
OVIK_TEST_MAIN(TestGuestPages)
#include "tst_guest_pages.moc"
