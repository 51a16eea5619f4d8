/*
 * Drives the folder, file and quiz-set administration screens in a real window with clicks and key
 * presses, while a loopback server plays the backend. init scripts default answers and shortens
 * the timings; a test that needs another answer replaces it before the action that should receive
 * it. openManagement, openFolder and openSheet bring the window to a starting point, and waitFor,
 * tap and typeInto find items by object name and act on them. Loading and animation are
 * asynchronous, so the tests poll for a state, then read item properties and the log of requests
 * the server received.
 */
#include "app_window.h"
#include "catalogue_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "recording_launcher.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "view_model/catalogue/updated_folder_view_model.h"

#include <QDirIterator>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The answer for the signed-in user. Its role is admin, as the tests start from the
// administrator's dashboard.
const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";

// One page of the folder list, with ids running from "from" upwards. file_count is id % 3, so
// folders 1, 2 and 3 have 1, 2 and 0 files. The total is lastPage * 7 and does not depend on
// count: folders(1, 3, 1, 1) lists three folders and reports 7, which is the number the dashboard
// test expects in the header.
std::string folders(int from, int count, int currentPage, int lastPage)
{
    std::string items;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every item but the first, so a count of 0 still gives a valid
        // empty array.
        if (i)
            items += ",";
        const int id = from + i;
        items += R"({"id":)" + std::to_string(id) + R"(,"name":"Folder )" + std::to_string(id) + R"(","file_count":)"
            + std::to_string(id % 3) + "}";
    }
    return R"({"success":true,"data":{"folders":[)" + items + R"(],"pagination":{"total":)"
        + std::to_string(lastPage * 7) + R"(,"current_page":)" + std::to_string(currentPage) + R"(,"last_page":)"
        + std::to_string(lastPage) + "}}}";
}

// The single file belongs to folder 3, the one openFolder enters. The PDF path, the status and the
// blank in created_at feed the badge and date checks of folderDetailTabs.
const char *kFiles = R"({"success":true,"data":{"files":[{"id":21,"folder_id":3,"name":"Week 1","file_path":"f/w1.pdf","status":"active","created_at":"2024-05-01 10:20:00"}],"pagination":{"total_items":1,"total_pages":1}}})";
// One published quiz set with duration and passing score, so that the edit sheet has something to
// prefill and send back.
const char *kQuizSets = R"({"success":true,"data":{"quiz_sets":[{"id":31,"folder_id":3,"name":"Mock 1","question_count":1,"duration_minutes":30,"passing_score":60,"status":"published","is_published":true}],"total":1,"per_page":12}})";

// A file to pick, written into the folder.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    // The QFile is closed when it goes out of scope here, which flushes the content before the
    // caller hands the path on. The path is returned even when the file could not be opened.
    return file.fileName();
}

} // namespace

// The library administration screens in the real window: opened from the dashboard,
// driven as an administrator would, against a scripted backend.
class TestCatalogueScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dashboardOpensItsOwnFolderList();
    void nearTheEndTheNextPageLoads();
    void aTallWindowFillsItself();
    void searchAfterASheetActionReachesTheServer();
    void refreshIsDisabledWhileLoading();
    void folderSheetClosesOnceACreateIsAccepted();
    void deleteAsksFirst();
    void folderDetailTabs();
    void downloadDialogNamesTheFileAndCancelGivesItUp();
    void fileSheetKeepsARefusedUpload();
    void statusSheetClosesWhateverTheAnswer();
    void quizSetSheetKeepsARefusedSave();
    void quizSetSheetConfirmsAndCloses();
    void quizSetCardOpensItsQuestions();
    void oneLineFieldsKeepWhatIsTyped_data();
    void oneLineFieldsKeepWhatIsTyped();
    void fileNameGoesTrimmedOnlyWhenSent();
    void cardsDrawNoLayerNorMenuUntilOneIsNeeded();
    void aFileCardSpinsWhileItsPictureLoads();
    void aSheetTallerThanTheWindowScrollsToItsFoot_data();
    void aSheetTallerThanTheWindowScrollsToItsFoot();

private:
    // Test rows carry this as an int and the test casts it back, so the enum needs no registration
    // with the meta-type system.
    enum class Sheet { Folder, File, QuizSet };
    // The management screen with one of its sheets opened as the administrator opens it.
    std::unique_ptr<AppWindow> openSheet(Sheet sheet);
    // The window is given size, when valid, before the list loads.
    std::unique_ptr<AppWindow> openManagement(QSize size = QSize());
    void openFolder(AppWindow &app);
    QQuickItem *waitFor(AppWindow &app, const QString &name);
    void tap(AppWindow &app, const QString &name);
    void typeInto(AppWindow &app, const QString &name, const QString &text);

    std::unique_ptr<LoopbackServer> m_server;
    // Declared after the server, so it is also destroyed before it if the members go without
    // cleanup.
    std::optional<TestEnvironment> m_env;
};

void TestCatalogueScreens::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // Short delays keep the tests quick, but the sheet delays stay above zero: tests that expect a
    // sheet to stay open wait past fileSheetClose or quizSetSheetClose before they look.
    // Designated initialisers have to follow the order in which Timings declares its fields.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms,
                                              .afterRegistration = 0ms,
                                              .catalogueSearchDebounce = 50ms,
                                              .catalogueReloadPause = 10ms,
                                              .fileSheetClose = 50ms,
                                              .quizSetSheetClose = 50ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    // One page only, so by default no test sees a second page being requested.
    m_server->answerJson("GET", "/api/folders", 200, folders(1, 3, 1, 1));
    m_server->answerJson("GET", "/api/folders/3/files", 200, kFiles);
    m_server->answerJson("GET", "/api/quiz-sets", 200, kQuizSets);
}

void TestCatalogueScreens::cleanup()
{
    m_env.reset();
    m_server.reset();
}

// Polls for up to five seconds until the named item exists and is visible. The lookup is repeated
// at each poll, because an item may be made late or replaced. After a timeout the result is
// whatever the last lookup gave: null, or an item that is still hidden, so a caller has to check
// it.
QQuickItem *TestCatalogueScreens::waitFor(AppWindow &app, const QString &name)
{
    QQuickItem *item = nullptr;
    // The callers check what was found, shown or not.
    static_cast<void>(QTest::qWaitFor([&] { return (item = app.find(name)) && item->isVisible(); }, 5000));
    return item;
}

// A missing item marks the test as failed, but QVERIFY2 returns from this helper only and the
// calling test goes on with its next line. An item that is still moving can be missed by the
// click, which is why callers first wait for it to rest.
void TestCatalogueScreens::tap(AppWindow &app, const QString &name)
{
    QQuickItem *item = waitFor(app, name);
    QVERIFY2(item, qPrintable(name));
    app.click(item);
}

// Empties the field through its property, then sends one key click per character, so the field's
// own input handling and any debounce see real typing. toLatin1 limits the text to Latin-1;
// another character would arrive as 0.
void TestCatalogueScreens::typeInto(AppWindow &app, const QString &name, const QString &text)
{
    QQuickItem *field = waitFor(app, name);
    QVERIFY2(field, qPrintable(name));
    // Key events are sent to the window, which passes them to the item with active focus.
    field->forceActiveFocus();
    field->setProperty("text", QString());
    for (const QChar c : text)
        QTest::keyClick(app.window, c.toLatin1());
}

std::unique_ptr<AppWindow> TestCatalogueScreens::openManagement(QSize size)
{
    return openFolderManagement(size);
}

// Goes from the folder list to the detail screen of folder 3. The list is first replaced by that
// folder alone: with the default three cards, looking up "folderCard" would not say which one is
// tapped, and the file answer is scripted for folder 3 only.
void TestCatalogueScreens::openFolder(AppWindow &app)
{
    m_server->answerJson("GET", "/api/folders", 200,
                         R"({"success":true,"data":{"folders":[{"id":3,"name":"Reading","file_count":1}],"pagination":{"total":1,"current_page":1,"last_page":1}}})");
    QQuickItem *list = app.currentPage()->findChild<QQuickItem *>(u"folderList"_s);
    // Reloads through the view model by method name, with the current page passed as the context
    // for the request.
    QMetaObject::invokeMethod(app.currentPage()->property("viewModel").value<QObject *>(), "fetchFolders",
                              Q_ARG(QObject *, app.currentPage()));
    // The default list has three entries, so a count of 1 shows that the new answer has arrived.
    QTRY_COMPARE(list->property("count").toInt(), 1);
    // A click is aimed at the card's position, so the card must have stopped moving first.
    QVERIFY(AppWindow::waitUntilAtRest(app.find(u"folderCard"_s)));
    tap(app, u"folderCard"_s);
    QTRY_COMPARE(app.currentPageName(), u"FolderDetailScreen"_s);
    // The page name changes before the transition is over; callers get the window back only when
    // it has settled.
    QTRY_VERIFY(app.isSettled());
}

void TestCatalogueScreens::dashboardOpensItsOwnFolderList()
{
    auto app = openManagement();
    QVERIFY(app);
    auto *vm = app->currentPage()->property("viewModel").value<UpdatedFolderViewModel *>();
    QVERIFY(vm);
    // A QPointer turns null when its object is destroyed, which lets the test see the view model
    // go without touching freed memory.
    QPointer<UpdatedFolderViewModel> first(vm);
    QTRY_COMPARE(app->find(u"folderList"_s)->property("count").toInt(), 3);
    // The total is the server's figure, not the number of cards: three are listed and 7 are
    // reported. The card's "1 file" below comes from folder 1, as 1 % 3 is 1.
    QCOMPARE(app->find(u"folderTotal"_s)->property("text").toString(), u"7 folders total"_s);
    QCOMPARE(app->find(u"folderCount"_s)->property("text").toString(), u"1 file"_s);
    QCOMPARE(m_server->lastRequest().queryValue("page"), "1");

    tap(*app, u"backButton"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    // The screen released its list with itself; the next visit starts afresh.
    QTRY_VERIFY(first.isNull());
    // Counted after the first screen has gone, so the one extra request can only belong to the
    // second visit.
    const size_t before = m_server->requestCount();
    tap(*app, u"tile_folders"_s);
    QTRY_COMPARE(app->currentPageName(), u"FolderManagementScreen"_s);
    QTRY_COMPARE(m_server->requestCount(), before + 1);
    QVERIFY(app->currentPage()->property("viewModel").value<QObject *>() != nullptr);
}

void TestCatalogueScreens::nearTheEndTheNextPageLoads()
{
    // Page 1 of 2 with seven folders; the second page below brings ids 8 to 10, which makes ten
    // cards in the end.
    m_server->answerJson("GET", "/api/folders", 200, folders(1, 7, 1, 2));
    // Seven cards more than fill this window: nothing is asked until it scrolls.
    auto app = openManagement(QSize(800, 500));
    QVERIFY(app);
    auto *list = app->find(u"folderList"_s);
    QTRY_COMPARE(list->property("count").toInt(), 7);
    waitRoundTrips(2); // time for a next page request that must not come
    // The two requests are those made on the way here, the first page among them. The numbers
    // further down build on this: one more for page 2 makes three.
    QCOMPARE(m_server->requestCount(), 2u);

    // Far from the end nothing is asked.
    list->setProperty("contentY", 0);
    waitRoundTrips(2); // time for a request that must not come
    QCOMPARE(m_server->requestCount(), 2u);

    LoopbackServer::Answer slow;
    slow.body = folders(8, 3, 2, 2);
    // The delay keeps the second page on its way long enough for the spinner row to be seen.
    slow.delay = 400ms;
    m_server->answer("GET", "/api/folders", slow);
    // Scrolling to the end is what triggers the next page, so the slow answer has to be in place
    // before this line.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // While the next page loads, a spinner row closes the list.
    QTRY_VERIFY(app->find(u"moreSpinner"_s) && app->find(u"moreSpinner"_s)->isVisible());
    QTRY_COMPARE(list->property("count").toInt(), 10);
    QTRY_VERIFY(!app->find(u"moreSpinner"_s)->isVisible());
    QCOMPARE(m_server->lastRequest().queryValue("page"), "2");
    // On the last page scrolling asks for nothing more.
    list->setProperty("contentY", 0);
    // Page 2 is also last_page, so reaching the end again must leave the count at three.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    waitRoundTrips(4); // time for a request that must not come
    QCOMPARE(m_server->requestCount(), 3u);
}

void TestCatalogueScreens::aTallWindowFillsItself()
{
    // Seven folders of eight do not fill a 1280x1100 window: nothing can scroll, yet the
    // eighth must come.
    m_server->answerJsonWhen("GET", "/api/folders", "page", "1", 200, folders(1, 7, 1, 2));
    m_server->answerJsonWhen("GET", "/api/folders", "page", "2", 200, folders(8, 1, 2, 2));
    auto app = openManagement();
    QVERIFY(app);
    // The window grows after it has been opened, so the list has to notice that its seven cards no
    // longer fill it and ask for more without any scrolling.
    app->window->resize(1280, 1100);
    auto *list = app->find(u"folderList"_s);
    QTRY_COMPARE(list->property("count").toInt(), 8);
    QCOMPARE(m_server->lastRequest().queryValue("page"), "2");
    // The last page is in: no further request.
    waitRoundTrips(4); // time for a request that must not come
    // Two requests led to the first page and one fetched the second.
    QCOMPARE(m_server->requestCount(), 3u);
}

// Changes a file's status through its sheet and then searches, to show that the search still works
// on a screen whose view model has just completed an action for a sheet that is now gone.
void TestCatalogueScreens::searchAfterASheetActionReachesTheServer()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    QTRY_COMPARE(app->find(u"fileList"_s)->property("count").toInt(), 1);
    // The menu button moves with its card while the card comes in, so the tap waits for it to
    // rest.
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"fileMenuButton"_s)));
    m_server->answerJson("POST", "/api/admin/files/21/status", 200, R"({"success":true,"message":"Status updated"})");
    tap(*app, u"fileMenuButton"_s);
    tap(*app, u"statusItem"_s);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"updateStatus"_s)));
    tap(*app, u"statusOption_inactive"_s);
    tap(*app, u"updateStatus"_s);
    // A null result means that the sheet object has been destroyed, not merely hidden.
    QTRY_VERIFY(app->window->findChild<QObject *>(u"changeStatusSheet"_s) == nullptr);
    // The reload after the change has been asked for.
    QTRY_VERIFY(m_server->requests().back().path == "/api/folders/3/files");

    typeInto(*app, u"fileSearch"_s, u"week"_s);
    // The letters arrive one at a time and the search is debounced, so a shorter text might be
    // sent first. Polling goes on until the last request carries the whole word.
    QTRY_COMPARE(m_server->lastRequest().queryValue("search"), "week");
    QCOMPARE(m_server->lastRequest().path, "/api/folders/3/files");
}

void TestCatalogueScreens::refreshIsDisabledWhileLoading()
{
    auto app = openManagement();
    QVERIFY(app);
    QTRY_COMPARE(app->find(u"folderList"_s)->property("count").toInt(), 3);
    LoopbackServer::Answer slow;
    slow.body = folders(1, 3, 1, 1);
    // Gives the test time to see the button disabled and the spinner shown before the answer
    // enables the button again.
    slow.delay = 600ms;
    m_server->answer("GET", "/api/folders", slow);
    QQuickItem *refresh = app->find(u"refreshButton"_s);
    QVERIFY(refresh->isEnabled());
    app->click(refresh);
    // Polled rather than checked at once, since the click may need the event loop before the
    // loading state reaches the button.
    QTRY_VERIFY(!refresh->isEnabled());
    QCOMPARE(app->find(u"listSpinner"_s)->isVisible(), true);
    QTRY_VERIFY(refresh->isEnabled());
    QTRY_COMPARE(app->find(u"folderList"_s)->property("count").toInt(), 3);
}

void TestCatalogueScreens::folderSheetClosesOnceACreateIsAccepted()
{
    auto app = openManagement();
    QVERIFY(app);
    tap(*app, u"newFolderButton"_s);
    QQuickItem *title = waitFor(*app, u"sheetTitle"_s);
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), u"New Folder"_s);
    QCOMPARE(app->find(u"iconCaption"_s)->property("text").toString(), u"Tap to upload icon"_s);
    QVERIFY(AppWindow::waitUntilAtRest(title)); // the sheet slides in

    // A blank name is refused silently.
    typeInto(*app, u"folderNameField"_s, u"   "_s);
    tap(*app, u"submitFolder"_s);
    waitRoundTrips(3); // time for a request that must not be sent
    // At most the requests that led to this screen; a POST for the blank name would be a third.
    QVERIFY(m_server->requestCount() <= 2);
    QCOMPARE(app->window->findChild<QObject *>(u"folderFormSheet"_s) != nullptr, true);

    m_server->answerJson("POST", "/api/folders", 201, R"({"success":true,"message":"Folder created successfully"})");
    typeInto(*app, u"folderNameField"_s, u"Grammar"_s);
    tap(*app, u"submitFolder"_s);
    // Yields the body of the first POST in the log, or an empty text while there is none, so the
    // macro can repeat it until the request arrives. The comparison is exact: without a picked
    // icon the name is the only field sent.
    QTRY_COMPARE(QByteArray::fromStdString([&] {
                     for (const auto &request : m_server->requests())
                         if (request.method == "POST")
                             return request.body;
                     return std::string();
                 }()),
                 QByteArray(R"({"name":"Grammar"})"));
    // One opening sends one change: accepted, the sheet goes.
    QTRY_VERIFY(app->window->findChild<QObject *>(u"folderFormSheet"_s) == nullptr);

    // Opened again, it is empty, and the cross closes it.
    tap(*app, u"newFolderButton"_s);
    QQuickItem *field = waitFor(*app, u"folderNameField"_s);
    QVERIFY(field);
    // The earlier "Grammar" must not linger in a newly opened sheet.
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(AppWindow::waitUntilAtRest(field));
    tap(*app, u"closeSheet"_s);
    QTRY_VERIFY(app->window->findChild<QObject *>(u"folderFormSheet"_s) == nullptr);
}

// Goes through the delete dialog twice, first cancelling and then confirming, with the same menu
// entry. The DELETE answer is scripted from the start, so only the dialog keeps the first round
// from deleting.
void TestCatalogueScreens::deleteAsksFirst()
{
    auto app = openManagement();
    QVERIFY(app);
    QTRY_COMPARE(app->find(u"folderList"_s)->property("count").toInt(), 3);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"folderMenuButton"_s)));
    m_server->answerJson("DELETE", "/api/folders/1", 200, R"({"success":true,"message":"Folder deleted successfully"})");
    tap(*app, u"folderMenuButton"_s);
    tap(*app, u"deleteItem"_s);
    QObject *dialog = app->findObject(u"deleteDialog"_s);
    // A popup's "opened" turns true once its opening transition is over, and "visible" turns false
    // once closing has finished. Waiting on these two keeps taps from landing in the middle of an
    // animation.
    QTRY_VERIFY(dialog->property("opened").toBool());
    tap(*app, u"cancelDelete"_s);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    for (const auto &request : m_server->requests())
        QVERIFY(request.method != "DELETE");

    tap(*app, u"folderMenuButton"_s);
    tap(*app, u"deleteItem"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    tap(*app, u"confirmDelete"_s);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // After the deletion the list is fetched again, so the log ends with a GET.
    QTRY_COMPARE(m_server->requests().back().method, "GET");
    bool deleted = false;
    // The whole log is searched, as the DELETE is no longer its last entry once the reload has
    // been sent.
    for (const auto &request : m_server->requests())
        deleted = deleted || (request.method == "DELETE" && request.path == "/api/folders/1");
    QVERIFY(deleted);
}

void TestCatalogueScreens::folderDetailTabs()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    QCOMPARE(app->find(u"folderTitle"_s)->property("text").toString(), u"Reading"_s);
    QCOMPARE(app->find(u"folderCount"_s)->property("text").toString(), u"1 file"_s);
    QTRY_COMPARE(app->find(u"fileList"_s)->property("count").toInt(), 1);
    // "PDF" comes from the extension in "f/w1.pdf", and the date is the part of created_at before
    // the blank.
    QCOMPARE(app->find(u"typeBadge"_s)->property("text").toString(), u"PDF"_s);
    QCOMPARE(app->find(u"statusBadge"_s)->property("text").toString(), u"Active"_s);
    QCOMPARE(app->find(u"createdDate"_s)->property("text").toString(), u"2024-05-01"_s);
    // Both tabs asked for their first page once.
    QTRY_COMPARE(app->find(u"quizSetList"_s)->property("count").toInt(), 1);
    tap(*app, u"quizSetsTabButton"_s);
    QTRY_COMPARE(app->find(u"quizSetTotal"_s)->property("text").toString(), u"1 quiz set total"_s);
    tap(*app, u"filesTabButton"_s);
    int fileLoads = 0;
    // Adds one for each request of the file list, since a true comparison counts as 1. After going
    // to the quiz sets and back it must still be 1: changing tabs does not load again.
    for (const auto &request : m_server->requests())
        fileLoads += request.path == "/api/folders/3/files";
    QCOMPARE(fileLoads, 1);
}

void TestCatalogueScreens::downloadDialogNamesTheFileAndCancelGivesItUp()
{
    // The folder is kept so that it can be searched at the end. It and the launcher recorder are
    // set up before the window opens, so no real downloads folder or application is involved.
    const QString downloads = m_env->sandboxDownloads();
    RecordingLauncher &launcher = m_env->recordLaunches();
    LoopbackServer::Answer slow;
    slow.body = "%PDF-1.4\n";
    slow.contentType = "application/pdf";
    slow.delay = 1500ms;
    m_server->answer("GET", "/api/files/21/download", slow);
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    QTRY_COMPARE(app->find(u"fileList"_s)->property("count").toInt(), 1);
    QVERIFY(AppWindow::waitUntilAtRest(app->find(u"fileMenuButton"_s)));
    tap(*app, u"fileMenuButton"_s);
    tap(*app, u"openItem"_s);

    // The dialog over the screen names the file while it downloads; Cancel gives it up and
    // leaves nothing saved and nothing opened.
    QQuickItem *dialog = nullptr;
    // The assignment sits inside the macro so that the item found by the successful try is the one
    // read below.
    QTRY_VERIFY((dialog = waitFor(*app, u"downloadName"_s)));
    QCOMPARE(dialog->property("text").toString(), u"Week 1"_s);
    tap(*app, u"cancelDownload"_s);
    QTRY_VERIFY(!app->find(u"downloadName"_s)->isVisible());
    // Checking straight after the cancel would prove nothing, because the file could not have
    // arrived by then anyway.
    waitPast(slow.delay); // a cancelled download must not be saved or opened once its answer comes
    QCOMPARE(launcher.opened.size(), 0);
    // Searches subfolders as well, so a file left at any depth below the downloads folder is
    // found.
    QDirIterator saved(downloads, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!saved.hasNext(), qPrintable(saved.hasNext() ? saved.next() : QString()));
}

void TestCatalogueScreens::fileSheetKeepsARefusedUpload()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    // Counts upload requests afresh at each call; the test expects 0 after both refusals and 1 at
    // the end.
    const auto uploads = [&] {
        int n = 0;
        for (const auto &request : m_server->requests())
            n += request.path == "/api/files/upload";
        return n;
    };

    // Without a picked file the view model refuses, and the sheet stays to take one.
    tap(*app, u"uploadButton"_s);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"fileNameField"_s)));
    QObject *sheet = app->window->findChild<QObject *>(u"fileFormSheet"_s);
    QVERIFY(sheet);
    tap(*app, u"submitFile"_s);
    waitPast(Timings::current().fileSheetClose, 2); // time for the sheet to close, which it must not
    QVERIFY(sheet->property("opened").toBool());
    QCOMPARE(uploads(), 0);

    // Taken from the sheet but read again after the sheet has been destroyed, so the view model
    // must belong to something that outlives the sheet.
    auto *vm = sheet->property("viewModel").value<QObject *>();
    QTemporaryDir dir;
    const QString picked = writeFile(dir, u"notes.final.txt"_s, "hello");
    // The argument is wrapped as a QVariant because that is the parameter type of an untyped QML
    // function when it is called from C++.
    QMetaObject::invokeMethod(sheet, "pickFile", Q_ARG(QVariant, QUrl::fromLocalFile(picked)));
    // Picking a file proposes its name without the last extension only: "notes.final.txt" becomes
    // "notes.final". The size line shows the 5 bytes of "hello".
    QCOMPARE(app->find(u"fileNameField"_s)->property("text").toString(), u"notes.final"_s);
    QCOMPARE(app->find(u"pickedSize"_s)->property("text").toString(), u"5 B"_s);

    // A file picked but the name erased: refused, and the sheet stays with the picked file.
    QQuickItem *name = app->find(u"fileNameField"_s);
    name->forceActiveFocus();
    // Select all and Backspace erase the name as a user would, so the edit itself has to reach the
    // view model's fileName.
    QTest::keyClick(app->window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(app->window, Qt::Key_Backspace);
    QCOMPARE(vm->property("fileName").toString(), QString());
    tap(*app, u"submitFile"_s);
    waitPast(Timings::current().fileSheetClose, 2); // time for the sheet to close, which it must not
    QVERIFY(sheet->property("opened").toBool());
    QCOMPARE(app->find(u"pickedName"_s)->property("text").toString(), u"notes.final.txt"_s);
    QCOMPARE(uploads(), 0);

    LoopbackServer::Answer slow;
    slow.status = 201;
    slow.body = R"({"success":true,"message":"File uploaded successfully"})";
    // Keeps the upload running long enough for the busy state to be checked.
    slow.delay = 400ms;
    m_server->answer("POST", "/api/files/upload", slow);
    typeInto(*app, u"fileNameField"_s, u"Notes"_s);
    tap(*app, u"submitFile"_s);
    QTRY_VERIFY(vm->property("isBusy").toBool());
    // Both ways to begin another upload are closed while one is running: the button on the screen
    // and the one in the sheet.
    QVERIFY(!app->find(u"uploadButton"_s)->isEnabled());
    QVERIFY(!app->find(u"submitFile"_s)->isEnabled());
    QTRY_VERIFY(app->window->findChild<QObject *>(u"fileFormSheet"_s) == nullptr);
    // By the time the sheet has gone the view model must be ready for another upload.
    QVERIFY(!vm->property("isBusy").toBool());
    QCOMPARE(uploads(), 1);
}

// Unlike the file and quiz-set sheets, this one closes even when the server refuses with 422. The
// test then makes sure that the chosen status was really sent.
void TestCatalogueScreens::statusSheetClosesWhateverTheAnswer()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    QTRY_COMPARE(app->find(u"fileList"_s)->property("count").toInt(), 1);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"fileMenuButton"_s)));
    m_server->answerJson("POST", "/api/admin/files/21/status", 422, R"({"success":false,"message":"Not allowed"})");
    tap(*app, u"fileMenuButton"_s);
    tap(*app, u"statusItem"_s);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"updateStatus"_s)));
    tap(*app, u"statusOption_inactive"_s);
    tap(*app, u"updateStatus"_s);
    QTRY_VERIFY(app->window->findChild<QObject *>(u"changeStatusSheet"_s) == nullptr);
    bool sent = false;
    // The reload may come after the POST, so the log is searched for the path and exact body
    // rather than read at its end.
    for (const auto &request : m_server->requests())
        sent = sent || (request.path == "/api/admin/files/21/status" && request.body == R"({"status":"inactive"})");
    QVERIFY(sent);
}

void TestCatalogueScreens::quizSetSheetKeepsARefusedSave()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    tap(*app, u"quizSetsTabButton"_s);
    tap(*app, u"newQuizSetButton"_s);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"quizSetNameFieldInput"_s)));
    // Replaces the default for this path for POST only; the GET answer that fills the list stays
    // in place.
    m_server->answerJson("POST", "/api/quiz-sets", 422, R"({"success":false,"message":"The duration must be between 1 and 600 minutes."})");
    typeInto(*app, u"quizSetNameFieldInput"_s, u"Mock 2"_s);
    // A zero is typed on purpose: the sheet must pass it on and leave the judgement to the server.
    typeInto(*app, u"durationFieldInput"_s, u"0"_s);
    tap(*app, u"submitQuizSet"_s);
    QObject *sheet = app->window->findChild<QObject *>(u"quizSetFormSheet"_s);
    // The sheet is looked at only after the answer has come, as it is open while saving in any
    // case.
    QTRY_VERIFY(!sheet->property("saving").toBool());
    waitPast(Timings::current().quizSetSheetClose, 2); // time for the sheet to close, which it must not
    QVERIFY(sheet->property("opened").toBool());
    QCOMPARE(app->find(u"quizSetNameFieldInput"_s)->property("text").toString(), u"Mock 2"_s);
    QCOMPARE(app->find(u"durationFieldInput"_s)->property("text").toString(), u"0"_s);
    QObject *snack = app->findObject(u"snackBar"_s);
    // The bar may not have been made yet, so either no bar or a closed one is accepted. What must
    // not appear is a confirmation over the refused save.
    QVERIFY(!snack || !snack->property("opened").toBool());
    std::string body;
    for (const auto &request : m_server->requests())
        if (request.method == "POST")
            body = request.body;
    // The duration typed as "0" goes out as the number 0, while the untouched passing score is
    // left out of the body altogether. The edit test below shows the same field being sent when it
    // holds 60.
    QCOMPARE(QByteArray::fromStdString(body),
             QByteArray(R"({"folder_id":3,"name":"Mock 2","duration_minutes":0,"is_published":false})"));
}

void TestCatalogueScreens::quizSetSheetConfirmsAndCloses()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    tap(*app, u"quizSetsTabButton"_s);
    QTRY_COMPARE(app->find(u"quizSetList"_s)->property("count").toInt(), 1);
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"quizSetMenuButton"_s)));
    // An update goes to the quiz set's own address with POST, here for id 31 from the list.
    m_server->answerJson("POST", "/api/quiz-sets/31", 200, R"({"success":true,"message":"Quiz set updated successfully"})");
    tap(*app, u"quizSetMenuButton"_s);
    tap(*app, u"editItem"_s);
    QQuickItem *name = waitFor(*app, u"quizSetNameFieldInput"_s);
    QVERIFY(name);
    // The sheet opens with the record's values. Nothing is typed, so the body below must give back
    // exactly these.
    QCOMPARE(name->property("text").toString(), u"Mock 1"_s);
    QCOMPARE(app->find(u"durationFieldInput"_s)->property("text").toString(), u"30"_s);
    QCOMPARE(app->find(u"passingFieldInput"_s)->property("text").toString(), u"60"_s);
    QVERIFY(AppWindow::waitUntilAtRest(name)); // the sheet slides in
    tap(*app, u"submitQuizSet"_s);
    QTRY_VERIFY(app->window->findChild<QObject *>(u"quizSetFormSheet"_s) == nullptr);
    QObject *snack = app->findObject(u"snackBar"_s);
    QVERIFY(snack);
    QCOMPARE(snack->property("message").toString(), u"Quiz set updated!"_s);
    std::string body;
    // Keeps the last POST in the log, which is the save, as no other POST is made in this test.
    for (const auto &request : m_server->requests())
        if (request.method == "POST")
            body = request.body;
    // Editing a published quiz set keeps it published.
    QCOMPARE(QByteArray::fromStdString(body),
             QByteArray(R"({"folder_id":3,"name":"Mock 1","duration_minutes":30,"passing_score":60,"is_published":true})"));
}

void TestCatalogueScreens::quizSetCardOpensItsQuestions()
{
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    tap(*app, u"quizSetsTabButton"_s);
    QTRY_COMPARE(app->find(u"quizSetList"_s)->property("count").toInt(), 1);
    // The tap lands on the name inside the card, so the card has to be at rest first.
    QVERIFY(AppWindow::waitUntilAtRest(waitFor(*app, u"quizSetName"_s)));
    QCOMPARE(app->find(u"questionChip"_s)->findChild<QQuickItem *>() != nullptr, true);
    tap(*app, u"quizSetName"_s);
    QTRY_COMPARE(app->currentPageName(), u"QuizSetDetailPage"_s);
    QTRY_VERIFY(app->isSettled());
    // The name travels with the navigation to the questions page.
    QCOMPARE(app->currentPage()->property("quizSetName").toString(), u"Mock 1"_s);
}

// Returns null as soon as a step fails, and the calling tests check for that. On success the sheet
// is open and has finished sliding in, so its items can be clicked and measured.
std::unique_ptr<AppWindow> TestCatalogueScreens::openSheet(Sheet sheet)
{
    auto app = openManagement();
    if (!app)
        return {};
    // Its own variant of tap, as the outcome is needed as a value here; QVERIFY's plain return
    // would not compile in a function that returns a pointer.
    const auto tapNamed = [&](const QString &name) {
        QQuickItem *item = waitFor(*app, name);
        if (item)
            app->click(item);
        return item != nullptr;
    };
    bool opened = false;
    switch (sheet) {
    case Sheet::Folder:
        opened = tapNamed(u"newFolderButton"_s);
        break;
    case Sheet::File:
        openFolder(*app);
        opened = tapNamed(u"uploadButton"_s);
        break;
    case Sheet::QuizSet:
        openFolder(*app);
        // The second tap is tried only if the tab button was found, since the new-quiz-set button
        // belongs to that tab.
        opened = tapNamed(u"quizSetsTabButton"_s) && tapNamed(u"newQuizSetButton"_s);
        break;
    }
    QQuickItem *title = opened ? waitFor(*app, u"sheetTitle"_s) : nullptr;
    if (!title || !AppWindow::waitUntilAtRest(title))
        return {};
    return app;
}

void TestCatalogueScreens::oneLineFieldsKeepWhatIsTyped_data()
{
    // A row gives the sheet, the field to type into, and the label item with its text. The same
    // text is expected as the field's placeholder.
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("label");
    QTest::newRow("folder name") << int(Sheet::Folder) << u"folderNameField"_s << u"folderNameLabel"_s << u"Folder Name"_s;
    QTest::newRow("file name") << int(Sheet::File) << u"fileNameField"_s << u"fileNameLabel"_s << u"File Name"_s;
    QTest::newRow("quiz set name") << int(Sheet::QuizSet) << u"quizSetNameFieldInput"_s << u"quizSetNameFieldLabel"_s
                                   << u"Quiz Set Name"_s;
    QTest::newRow("duration") << int(Sheet::QuizSet) << u"durationFieldInput"_s << u"durationFieldLabel"_s
                              << u"Duration (min)"_s;
    QTest::newRow("passing score") << int(Sheet::QuizSet) << u"passingFieldInput"_s << u"passingFieldLabel"_s
                                   << u"Passing Score (%)"_s;
}

// Typed key by key into the real field of the real sheet: blanks stay where they are typed,
// the field keeps saying what it holds, the text stays on one line and the caret in sight.
void TestCatalogueScreens::oneLineFieldsKeepWhatIsTyped()
{
    QFETCH(int, sheet);
    QFETCH(QString, input);
    QFETCH(QString, labelName);
    QFETCH(QString, label);
    // Enter submits the folder and quiz-set sheets; their answers change nothing here.
    m_server->answerJson("POST", "/api/folders", 422, R"({"success":false,"message":"Refused"})");
    m_server->answerJson("POST", "/api/quiz-sets", 422, R"({"success":false,"message":"Refused"})");
    auto app = openSheet(Sheet(sheet));
    QVERIFY(app);
    QQuickItem *field = waitFor(*app, input);
    QVERIFY(field);
    QCOMPARE(field->property("placeholderText").toString(), label);
    // Taken while the field is still empty, to be compared after the long text: a field that
    // wrapped would have grown.
    const qreal height = field->height();

    // Blanks at the start, between words and at the end, because trimming while typing would lose
    // any of these in turn.
    const QString typed = u"  My weekly notes "_s;
    app->type(field, typed);
    QCOMPARE(field->property("text").toString(), typed);
    // The label is still there once the placeholder has gone.
    QQuickItem *caption = app->find(labelName);
    QVERIFY(caption);
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->property("text").toString(), label);

    // A text longer than the field scrolls with the caret and keeps the field's height.
    const QString more(90, u'w');
    app->type(field, more);
    QCOMPARE(field->property("text").toString(), typed + more);
    const QRectF caret = field->property("cursorRectangle").toRectF();
    // cursorRectangle is in the field's own coordinates, so a caret in sight lies between 0 and
    // the width. One pixel is allowed at the right edge for the caret itself.
    QVERIFY2(caret.left() >= 0 && caret.right() <= field->width() + 1,
             qPrintable(u"caret at %1 in a field %2 wide"_s.arg(caret.left()).arg(field->width())));
    QCOMPARE(field->height(), height);

    // The keypad's Enter breaks no line.
    QTest::keyClick(app->window, Qt::Key_Enter, Qt::KeypadModifier);
    // The main Enter key is a different key code from the keypad's, so both are tried.
    QTest::keyClick(app->window, Qt::Key_Return);
    QVERIFY(!field->property("text").toString().contains(u'\n'));
    // Where Enter submitted, the answer is awaited before the window goes.
    const char *busy = Sheet(sheet) == Sheet::Folder ? "isSubmitting" : "saving";
    // For the file sheet this looks for a quiz-set sheet, finds none and skips the wait. The same
    // happens when a sheet has already gone.
    if (QObject *form = app->window->findChild<QObject *>(Sheet(sheet) == Sheet::Folder ? u"folderFormSheet"_s
                                                                                          : u"quizSetFormSheet"_s))
        QTRY_VERIFY(!form->property(busy).toBool());
}

void TestCatalogueScreens::fileNameGoesTrimmedOnlyWhenSent()
{
    auto app = openSheet(Sheet::File);
    QVERIFY(app);
    QObject *sheet = app->window->findChild<QObject *>(u"fileFormSheet"_s);
    QVERIFY(sheet);
    // Lives until the end of the test, so the picked file is still there when the upload reads it.
    QTemporaryDir dir;
    const QString picked = writeFile(dir, u"week.txt"_s, "notes");
    QMetaObject::invokeMethod(sheet, "pickFile", Q_ARG(QVariant, QUrl::fromLocalFile(picked)));
    QQuickItem *field = app->find(u"fileNameField"_s);
    QCOMPARE(field->property("text").toString(), u"week"_s);

    field->forceActiveFocus();
    // Selects the proposed "week" so that the typed text replaces it instead of being added to it.
    QTest::keyClick(app->window, Qt::Key_A, Qt::ControlModifier);
    app->type(field, u" My weekly notes "_s);
    // The field still holds the blanks at both ends; only the request checked below is trimmed.
    QCOMPARE(field->property("text").toString(), u" My weekly notes "_s);
    m_server->answerJson("POST", "/api/files/upload", 201, R"({"success":true,"message":"File uploaded successfully"})");
    tap(*app, u"submitFile"_s);
    QTRY_VERIFY(app->window->findChild<QObject *>(u"fileFormSheet"_s) == nullptr);
    std::string sent;
    for (const auto &request : m_server->requests()) {
        if (request.path != "/api/files/upload")
            continue;
        // The upload is a multipart form, and its part called "name" carries the text from the
        // field.
        for (const auto &part : request.parts)
            if (part.name == "name")
                sent = part.content;
    }
    QCOMPARE(QString::fromStdString(sent), u"My weekly notes"_s);
}

// A long list scrolls smoothly only when its cards are cheap to make and to draw: no
// shadow effect, no rounded-corner layer over a symbol that needs no clipping, and no menu
// made before its button is tapped. A card with a picture keeps its rounded corners.
void TestCatalogueScreens::cardsDrawNoLayerNorMenuUntilOneIsNeeded()
{
    LoopbackServer::Answer icon;
    icon.contentType = "image/png";
    icon.body = pngBytes(64, 64, Qt::red).toStdString();
    m_server->answer("GET", "/api/res/folders/pic.png", icon);
    // Two folders that differ in what matters here: "Reading" has no icon and shows a symbol,
    // "Listening" has an icon_path and shows a picture.
    m_server->answerJson("GET", "/api/folders", 200,
                         R"({"success":true,"data":{"folders":[{"id":3,"name":"Reading","file_count":1},)"
                         R"({"id":4,"name":"Listening","file_count":0,"icon_path":"folders/pic.png"}],)"
                         R"("pagination":{"total":2,"current_page":1,"last_page":1}}})");
    auto app = openManagement();
    QVERIFY(app);
    QQuickItem *folderList = app->find(u"folderList"_s);
    QTRY_COMPARE(folderList->property("count").toInt(), 2);
    auto *content = folderList->property("contentItem").value<QQuickItem *>();
    QList<QQuickItem *> cards;
    // The content item can hold other children besides the cards, so they are picked out by object
    // name.
    for (QQuickItem *item : content->childItems()) {
        if (item->objectName() == u"folderCard"_s)
            cards.append(item);
    }
    QCOMPARE(cards.size(), 2);
    // The order of child items need not be the order on screen. Sorted by y, the first card is
    // "Reading" and the second "Listening".
    std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    // The hidden symbol tells that the second card has taken up its picture. Both conditions are
    // needed: a symbol that does not exist would say nothing.
    QTRY_VERIFY(AppWindow::findVisual(cards.at(1), u"fallbackIcon"_s)
                && !AppWindow::findVisual(cards.at(1), u"fallbackIcon"_s)->isVisible());
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print what
    // was found.
    QCOMPARE(drawingCostsIn(cards.at(0)), QStringList());
    // The picture is still clipped to the rounded box, through its layer, once it is shown
    // (the fallback symbol hides already while it loads).
    QTRY_VERIFY(!drawingCostsIn(cards.at(1)).isEmpty());

    // The menu is made at the tap and opens as before.
    QQuickItem *menuButton = AppWindow::findVisual(cards.at(0), u"folderMenuButton"_s);
    QVERIFY(AppWindow::waitUntilAtRest(menuButton));
    app->click(menuButton);
    // The menu is looked up only after the click, below the button that makes it.
    auto *menu = menuButton->findChild<QObject *>(u"folderMenu"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::keyClick(app->window, Qt::Key_Escape);
    // An open menu could take the next click for itself, so the card is clicked only after the
    // menu has gone completely.
    QTRY_VERIFY(!menu->property("visible").toBool());

    // The folder's files and quiz sets, whose cards show symbols only.
    QVERIFY(AppWindow::waitUntilAtRest(cards.at(0)));
    app->click(cards.at(0));
    QTRY_COMPARE(app->currentPageName(), u"FolderDetailScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QTRY_COMPARE(app->find(u"fileList"_s)->property("count").toInt(), 1);
    QVERIFY(AppWindow::waitUntilAtRest(app->find(u"fileCard"_s)));
    QCOMPARE(drawingCostsIn(app->find(u"fileCard"_s)), QStringList());
    tap(*app, u"quizSetsTabButton"_s);
    QTRY_COMPARE(app->find(u"quizSetList"_s)->property("count").toInt(), 1);
    QQuickItem *quizSet = waitFor(*app, u"quizSetCard"_s);
    QVERIFY(AppWindow::waitUntilAtRest(quizSet));
    // Measured at rest, so that an effect used only during the card's entrance does not count
    // against it.
    QCOMPARE(drawingCostsIn(quizSet), QStringList());
}

void TestCatalogueScreens::aFileCardSpinsWhileItsPictureLoads()
{
    LoopbackServer::Answer icon;
    icon.contentType = "image/png";
    icon.body = pngBytes(64, 64, Qt::red).toStdString();
    // Holds the picture back so that the loading state can be observed.
    icon.delay = 800ms;
    m_server->answer("GET", "/api/res/files/pic.png", icon);
    // Replaces the default file list before the window opens. The file now has an icon_path, which
    // is what makes its card load a picture.
    m_server->answerJson("GET", "/api/folders/3/files", 200,
                         R"({"success":true,"data":{"files":[{"id":21,"folder_id":3,"name":"Week 1","file_path":"f/w1.png",)"
                         R"("icon_path":"files/pic.png","status":"active"}],"pagination":{"total_items":1,"total_pages":1}}})");
    auto app = openManagement();
    QVERIFY(app);
    openFolder(*app);
    QQuickItem *card = waitFor(*app, u"fileCard"_s);
    QVERIFY(card);
    // While the picture is on its way, a spinner stands in the icon instead of the symbol.
    QTRY_VERIFY(AppWindow::findVisual(card, u"iconSpinner"_s));
    // The symbol stays hidden both now and after the picture has come, so it does not flash up
    // between spinner and picture.
    QVERIFY(!AppWindow::findVisual(card, u"kindIcon"_s)->isVisible());
    // Once the picture has come, the spinner goes.
    QTRY_VERIFY_WITH_TIMEOUT(!AppWindow::findVisual(card, u"iconSpinner"_s), 5000);
    QVERIFY(!AppWindow::findVisual(card, u"kindIcon"_s)->isVisible());
}

void TestCatalogueScreens::aSheetTallerThanTheWindowScrollsToItsFoot_data()
{
    QTest::addColumn<int>("sheet");
    // The submit button is the last row of the three sheets, so its lower edge marks the end of
    // the content.
    QTest::addColumn<QString>("lastRow");
    QTest::newRow("folder") << int(Sheet::Folder) << u"submitFolder"_s;
    QTest::newRow("file") << int(Sheet::File) << u"submitFile"_s;
    QTest::newRow("quiz set") << int(Sheet::QuizSet) << u"submitQuizSet"_s;
}

void TestCatalogueScreens::aSheetTallerThanTheWindowScrollsToItsFoot()
{
    QFETCH(int, sheet);
    QFETCH(QString, lastRow);
    auto app = openSheet(Sheet(sheet));
    QVERIFY(app);
    QQuickItem *row = app->find(lastRow);
    QVERIFY(row);
    QQuickItem *scroller = row->parentItem();
    // Climbs from the last row to the nearest Flickable around it. inherits also accepts types
    // derived from it, so the test does not depend on which one the sheet uses.
    while (scroller && !scroller->inherits("QQuickFlickable"))
        scroller = scroller->parentItem();
    QVERIFY(scroller);
    // The room under the last row with the sheet scrolled as far as it goes.
    const auto roomUnderTheLastRow = [&] {
        // The furthest offset is the content height minus the visible height, and never below 0.
        // Content of 900 in a height of 500 scrolls to 400, while content of 300 stays at 0. It
        // has to be set before the mapping below, whose result depends on it.
        scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
        return scroller->height() - row->mapToItem(scroller, QPointF(0, row->height())).y();
    };
    QVERIFY(scroller->property("contentHeight").toReal() <= scroller->height()); // it fits
    const qreal fitting = roomUnderTheLastRow();
    // The sheet must leave some space below its last row even when it fits, and this is the
    // measure for the low window.
    QVERIFY(fitting > 0);

    // In a window too low for it, the sheet scrolls, and its end shows the same room.
    app->window->resize(app->window->width(), 200);
    // Waits until the new layout is in and the content overflows by more than the room at the end.
    // The last row's foot would then be out of sight without scrolling.
    QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height() + fitting);
    // The scrolled sheet has to end like the one that fits; less room would mean that its end is
    // cut off.
    QCOMPARE(roomUnderTheLastRow(), fitting);
}

OVIK_TEST_MAIN(TestCatalogueScreens)
#include "tst_catalogue_screens.moc"
