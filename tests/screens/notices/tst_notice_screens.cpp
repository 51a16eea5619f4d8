/*
 * Drives the application's real window against a loopback HTTP server and compares the items on
 * screen, and the requests received, with canned notices. init() makes a new server, environment
 * and download folder for each run; a test registers its answers, then usually goes through
 * start(), openNotices() and openDetail() or a card's menu. Answers have to be in place before the
 * step that asks for them. Items are looked up by objectName through visibleItems(), or
 * inOpenPopup() for menus and dialogs, and the server's request log and the launcher's list of
 * opened addresses show what a tap caused.
 */
#include "app_window.h"
#include "keyboard_walk_browsing.h"
#include "data/storage/file_downloads.h"
#include "endpoints/app_url.h"
#include "long_text.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "recording_launcher.h"
#include "scoped_timings.h"
#include "screens/notices/notice_dates.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/display_text.h"
#include "view_model/notices/admin_notice_view_model.h"
#include "view_model/notices/notice_view_model.h"

#include <QBuffer>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Encodes a picture of a single colour in memory. toStdString() copies by length, so the zero
// bytes inside a PNG survive the trip into the answer's body.
std::string png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Wraps `notices`, which must already be the text of a JSON array since it is pasted in unescaped,
// into one page of a list answer. `total` is independent of the array's length, so a test can send
// three cards and claim 2147483648 notices.
std::string listAnswer(const std::string &notices, qint64 total)
{
    return R"({"success":true,"data":{"notices":)" + notices + R"(,"pagination":{"total":)" + std::to_string(total)
        + R"(,"current_page":1,"last_page":1}}})";
}

// Three cards with different gaps. The first has everything; the second has a null title, empty
// content, an empty priority and no date; the third has no priority key at all. The checks on
// fallbacks and on the number of dots, authors and contents count on these differences.
const char *kReaderNotices = R"([
    {"id":1,"title":"Exam day","content":"Room 3, bring your passport.","created_at":"2024-03-05T10:00:00",
     "created_by_name":"Admin Kim","priority":"high",
     "attachments":[{"id":4,"file_name":"plan.pdf"},{"id":5,"file_name":"map.png","file_path":"notices/map.png"}]},
    {"id":2,"title":null,"content":"","priority":""},
    {"id":3,"title":"Holiday","content":"The centre is closed.","created_at":"2024-09-02T08:30:00Z"}])";

// Six attachments that the detail page splits in two: 21, 23 and 25 are pictures, though just the
// first has a mime_type, and 22, 24 and 26 are files. The path of 25 has no answer registered in
// init(), which is what yields the broken tile. 26 has no size, so its subtitle leaves the size
// out.
const char *kGalleryNotice = R"({"id":7,"title":"Test centre","content":"See the photos.","priority":"HIGH",
    "created_at":"2025-01-05","created_by_name":"Admin Kim","attachments":[
    {"id":21,"file_name":"hall.png","file_path":"notices/hall.png","mime_type":"image/png"},
    {"id":22,"file_name":"guide.pdf","file_path":"notices/guide.pdf","mime_type":"application/pdf","file_size":1536},
    {"id":23,"file_name":"seats.png","file_path":"notices/seats.png"},
    {"id":24,"file_name":"form.docx","file_type":"docx","file_size":2048},
    {"id":25,"file_name":"bus.png","file_path":"notices/missing.png"},
    {"id":26,"file_name":"talk.mp3","file_type":"mp3"}]})";

// Attachment 4 is a PDF, 9 a picture, and the last has no id. Without an id it can be neither
// downloaded nor named in a removal, so the form offers fewer actions for it. Changing the ids
// breaks the download paths and the expected form parts.
const char *kEditedNotice = R"({"id":12,"title":"Exam","content":"Room 3","attachments":[
    {"id":4,"file_name":"a.pdf","file_path":"notices/a.pdf","mime_type":"application/pdf"},
    {"id":9,"file_name":"b.png","file_path":"notices/b.png"},
    {"file_name":"loose.pdf","file_path":"notices/loose.pdf"}]})";

} // namespace

// The notice screens in the real window, against a loopback backend: what a reader and
// an administrator see and what their taps send.
class TestNoticeScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, and once per row where a
    // _data() partner supplies rows. Every row therefore starts with an empty request log and
    // nothing launched.
    void init();
    void cleanup();

    void readerListShowsCardsAndSearches();
    void emptyReaderList();
    void totalPast32BitsShowsWhole_data();
    void totalPast32BitsShowsWhole();
    void cardMenuDeletesAfterConfirmation();
    void cardMenuOpensTheForm();
    void newNoticeFormValidates();
    void formKeepsAndRemovesAttachments_data();
    void formKeepsAndRemovesAttachments();
    void formOpensFilesWithTheSession();
    void detailShowsGalleryAndFiles();
    void viewerSwipesBetweenImages();
    void bareNoticeShowsItsFallbacks();
    void attachmentTileDownloadsWithTheSession();
    void megabyteTextsReachTheScreensClipped();
    void hugeErrorMessageShowsABannerOfLines();
    void longBodyDrawsWithoutALayerOfItsSize();
    void bigPicturesAreDecodedAtTheSizeShown();
    void guestOpensANoticeAttachmentByKeys();
    void adminDeletesANoticeByKeysOnce_data();
    void adminDeletesANoticeByKeysOnce();
    void imageViewerKeepsThePageBeneathStill();
    void attachmentTileActivatedTwiceFetchesOnce();
    void secondAttachmentWaitsForTheFirst_data();
    void secondAttachmentWaitsForTheFirst();
    void dangerousConfirmationsAreWhiteOnRed_data();
    void dangerousConfirmationsAreWhiteOnRed();
    void formImagePreviewStaysInsideTheRoundedCard();
    void unbrokenMegabyteTitleKeepsTheMenuOnScreen();

private:
    std::unique_ptr<AppWindow> start(const char *role);
    std::unique_ptr<AppWindow> openNotices(const char *role, const std::string &notices, qint64 total);
    bool openDetail(AppWindow &app, int card);
    // Escape closes the image viewer, the detail page's back button returns to the reader's list.
    bool leaveViewerForTheList(AppWindow &app);
    [[nodiscard]] static QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name);
    [[nodiscard]] static QStringList texts(const QList<QQuickItem *> &items);
    // The last request for a file: pictures on the screen may still be loading around it.
    [[nodiscard]] LoopbackServer::Request lastFileFetch() const;
    void tap(AppWindow &app, const QString &name);
    // The gallery notice's guide.pdf, as the backend hands it out.
    void serveTheGuide();
    // The learner's detail page of the gallery notice, its guide served.
    std::unique_ptr<AppWindow> openGalleryDetail();
    [[nodiscard]] static QQuickItem *inOpenPopup(AppWindow &app, const QString &name);
    void tapInPopup(AppWindow &app, const QString &name);
    // Items under `root` that draw through an offscreen layer taller or wider than the window.
    [[nodiscard]] static QStringList layersLargerThanTheWindow(AppWindow &app, QQuickItem *root);

    // The environment is given this server's origin, so the server is made before it in init() and
    // reset after it in cleanup().
    std::unique_ptr<LoopbackServer> m_server;
    // Optional so that the environment can be built and destroyed around each test instead of
    // living as long as the test object.
    std::optional<TestEnvironment> m_env;
    // Root of the files the tests download; resetting the pointer deletes the folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_downloads;
    // Not owned: the address of the recorder that m_env hands out. init() sets it anew, because
    // each test has its own environment.
    RecordingLauncher *m_launcher = nullptr;
};

void TestNoticeScreens::init()
{
    // The server has to exist first, as its origin is the address the environment is built with.
    m_server = std::make_unique<LoopbackServer>();
    // Zero delays, so that start() does not have to sit through the splash or the pause after a
    // registration.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    // A failed check in init() makes Qt Test skip the test function, so the tests themselves can
    // use m_env and m_launcher without testing them.
    QVERIFY(m_env->isReady());
    m_downloads = std::make_unique<QTemporaryDir>();
    // Sends downloads to the temporary folder before a window exists that could start one.
    FileDownloads::setRootForTesting(m_downloads->path());
    m_launcher = &m_env->recordLaunches();
    LoopbackServer::Answer image;
    image.contentType = "image/png";
    image.body = png(320, 200, QColor(0x4F6AF5));
    // notices/missing.png is absent from this list, and detailShowsGalleryAndFiles() needs it to
    // stay absent.
    for (const char *path : {"/api/res/notices/map.png", "/api/res/notices/hall.png", "/api/res/notices/seats.png",
                             "/api/res/notices/b.png"})
        m_server->answer("GET", path, image);
}

// The environment goes before the server it points to, and the download folder last. The windows
// are locals of the test functions, so they are already gone by now.
void TestNoticeScreens::cleanup()
{
    m_env.reset();
    m_server.reset();
    m_downloads.reset();
}

// Opens the window signed in with `role`, or as a guest when it is null, and returns once the
// matching home page has settled and its notices tile stands still. Gives an empty pointer when
// one of these steps fails, so callers check the result before using it.
std::unique_ptr<AppWindow> TestNoticeScreens::start(const char *role)
{
    // "admin" leads to the dashboard, another role to the user's home and null to the guest's. The
    // null test has to come before the comparison of the text.
    const QString home = role ? (QLatin1String(role) == QLatin1String("admin") ? u"AdminDashboardPage"_s : u"UserHomePage"_s)
                              : u"HomePage"_s;
    // The stored values return in the requests, as the cookie OVIK_SESSION=sess-1 and the header
    // X-CSRF-Token: csrf-1, which the tests compare. The role is pasted into the answer for the
    // current user.
    if (role) {
        m_env->secrets().values.insert(u"session"_s, u"sess-1"_s);
        m_env->secrets().values.insert(u"csrf"_s, u"csrf-1"_s);
        m_server->answerJson("GET", "/api/auth/me", 200,
                             std::string(R"({"success":true,"data":{"id":1,"full_name":"Ann Lee","email":"a@ovik.test","role":")")
                                 + role + R"("}})");
    } else {
        // A guest has no stored session, and the backend confirms it with a 401.
        m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false,"message":"Unauthenticated"})");
    }
    // Built after the secrets and the /api/auth/me answer, since these decide which home page the
    // wait below will see.
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady() || !QTest::qWaitFor([&] { return app->currentPageName() == home && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    // The tiles rise into place before they are tapped.
    if (!AppWindow::waitUntilAtRest(app->find(u"tile_notices"_s)))
        return {};
    return app;
}

// Registers the list answer, starts the window and taps the notices tile, returning with the list
// page open. A guest and a plain user both land on UserNoticeScreen, an administrator on
// AdminNoticeScreen. An empty pointer means that a step failed or ran out of time.
std::unique_ptr<AppWindow> TestNoticeScreens::openNotices(const char *role, const std::string &notices, qint64 total)
{
    // Must precede the tap on the tile, which is what makes the page ask for the list.
    m_server->answerJson("GET", "/api/notices", 200, listAnswer(notices, total));
    auto app = start(role);
    if (!app)
        return {};
    const QString screen = role && QLatin1String(role) == QLatin1String("admin") ? u"AdminNoticeScreen"_s : u"UserNoticeScreen"_s;
    QQuickItem *tile = app->find(u"tile_notices"_s);
    if (!tile)
        return {};
    app->click(tile);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == screen && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    // A settled page may still be waiting for its answer, so this goes on until a card title is
    // visible or the hint for an empty list is found. Either one lets a test with no notices pass
    // through here as well.
    if (!QTest::qWaitFor([&] { return !visibleItems(app->currentPage(), u"noticeCardTitle"_s).isEmpty()
                                      || app->find(u"noticeEmptyHint"_s); }, 5000))
        return {};
    return app;
}

// Taps the card at index `card`, counted from the top of the list because visibleItems() sorts by
// position; 0 is the topmost. Returns false when there are too few cards or the detail page does
// not settle within 15 seconds. A negative index is not checked for.
bool TestNoticeScreens::openDetail(AppWindow &app, int card)
{
    const QList<QQuickItem *> cards = visibleItems(app.currentPage(), u"noticeCard"_s);
    if (card >= cards.size())
        return false;
    app.click(cards.at(card));
    return QTest::qWaitFor([&] { return app.currentPageName() == u"NoticeDetailScreen"_s && app.isSettled(); }, 15000);
}

bool TestNoticeScreens::leaveViewerForTheList(AppWindow &app)
{
    QTest::keyClick(app.window, Qt::Key_Escape);
    // The viewer has to be gone before the next click: while it is open, a click on the page's
    // back button does nothing. The search starts at the window's content item because a popup
    // does not lie under the page.
    if (!QTest::qWaitFor([&] { return visibleItems(app.window->contentItem(), u"viewerTitle"_s).isEmpty(); }, kSlowStepBoundMs))
        return false;
    QQuickItem *back = app.find(u"backButton"_s);
    if (!back)
        return false;
    app.click(back);
    return QTest::qWaitFor([&] { return app.currentPageName() == u"UserNoticeScreen"_s && app.isSettled(); }, kSlowStepBoundMs);
}

// Collects the visible items under `root` with this objectName and sorts them in reading order,
// top to bottom and then left to right. Tests can therefore use at(1) for the second card or
// picture whatever order the items were created in. A null root gives an empty list.
QList<QQuickItem *> TestNoticeScreens::visibleItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // isVisible() already takes the ancestors into account, so nothing below a hidden item can
        // match and the whole branch is dropped. An item merely scrolled out of view still counts
        // as visible.
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            found.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    walk(root);
    // Positions are compared in scene coordinates, since the items may have different parents. In
    // a grid of two columns, pictures 0 and 1 share a y and are told apart by x, and picture 2
    // follows with a larger y.
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y()
            || (a->mapToScene({0, 0}).y() == b->mapToScene({0, 0}).y() && a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x());
    });
    return found;
}

LoopbackServer::Request TestNoticeScreens::lastFileFetch() const
{
    LoopbackServer::Request last;
    // rfind() with position 0 can match just at the start, so this is a prefix test, and
    // overwriting `last` leaves the latest match. Without a match the default Request is returned;
    // its empty target is how a test recognises that no file was asked for.
    for (const auto &request : m_server->requests())
        if (request.target.rfind("/api/files/", 0) == 0)
            last = request;
    return last;
}

// Reads the QML `text` property by name and keeps the order given, so a list from visibleItems()
// can be compared with the expected texts from top to bottom. An item without such a property adds
// an empty string.
QStringList TestNoticeScreens::texts(const QList<QQuickItem *> &items)
{
    QStringList list;
    for (QQuickItem *item : items)
        list.append(item->property("text").toString());
    return list;
}

void TestNoticeScreens::serveTheGuide()
{
    // A PDF header line is body enough: the tests compare the request and the name of the saved
    // file, and none of them reads its content.
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/files/22/download", pdf);
}

std::unique_ptr<AppWindow> TestNoticeScreens::openGalleryDetail()
{
    serveTheGuide();
    // kGalleryNotice is a single object, so the brackets make it the array that listAnswer()
    // expects.
    auto app = openNotices("user", std::string("[") + kGalleryNotice + "]", 1);
    if (!app || !openDetail(*app, 0))
        return {};
    return app;
}

void TestNoticeScreens::tap(AppWindow &app, const QString &name)
{
    QQuickItem *item = app.find(name);
    // By default a failed QVERIFY2 marks the test as failed but returns just from this helper; the
    // caller's next line still runs. Checks that follow a tap must therefore not assume that it
    // took place.
    QVERIFY2(item, qPrintable(name));
    app.click(item);
}

// The visible item of that name in a popup that has finished opening: during its entrance
// a popup may still be moving into place, so a tap could land beside it.
QQuickItem *TestNoticeScreens::inOpenPopup(AppWindow &app, const QString &name)
{
    QQuickItem *found = nullptr;
    const bool open = QTest::qWaitFor([&] {
        const QList<QQuickItem *> items = visibleItems(app.window->contentItem(), name);
        // Looked up again on each poll, as a popup may create its content late or replace it. A
        // pointer kept from an earlier round could be stale.
        found = items.isEmpty() ? nullptr : items.first();
        // Climbs the visual parents to the item that represents the popup in the scene, then takes
        // that item's QObject parent as the popup. Its `opened` becomes true when the entrance has
        // finished, whereas `visible` is already true during it.
        for (QQuickItem *item = found; item; item = item->parentItem()) {
            if (QByteArray(item->metaObject()->className()).contains("PopupItem"))
                return item->parent() && item->parent()->property("opened").toBool();
        }
        // An item of that name lying outside a popup does not count, so a page item that shares
        // the name cannot satisfy the wait.
        return false;
    }, 5000);
    return open ? found : nullptr;
}

QStringList TestNoticeScreens::layersLargerThanTheWindow(AppWindow &app, QQuickItem *root)
{
    QStringList found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // `layer` is a grouped property, so its value is itself an object and `enabled` is read
        // from that.
        const auto *layer = item->property("layer").value<QObject *>();
        // An enabled layer is drawn into a texture of the item's size, so an item of thousands of
        // pixels would need one as tall. The entry holds the class and the size, such as "Type
        // 400x9000", so that a failed comparison with an empty list names the culprit.
        if (layer && layer->property("enabled").toBool()
            && (item->height() > app.window->height() || item->width() > app.window->width()))
            found.append(u"%1 %2x%3"_s.arg(QString::fromLatin1(item->metaObject()->className())).arg(item->width()).arg(item->height()));
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    walk(root);
    return found;
}

// inOpenPopup() polls for up to 5 seconds, so this can directly follow the click that opens the
// menu or dialog. As in tap(), a failed check returns from here and not from the test.
void TestNoticeScreens::tapInPopup(AppWindow &app, const QString &name)
{
    QQuickItem *item = inOpenPopup(app, name);
    QVERIFY2(item, qPrintable(name));
    app.click(item);
}

void TestNoticeScreens::readerListShowsCardsAndSearches()
{
    auto app = openNotices(nullptr, kReaderNotices, 3);
    QVERIFY(app);
    QQuickItem *page = app->currentPage();
    QCOMPARE(app->find(u"noticeCount"_s)->property("text").toString(), u"3 notices"_s);
    QCOMPARE(texts(visibleItems(page, u"noticeCardTitle"_s)), (QStringList{u"Exam day"_s, u"Untitled"_s, u"Holiday"_s}));
    // The second notice has no created_at, yet its date item stays visible with an empty text and
    // takes a place in the list. Author and file texts appear for the first card alone, as the
    // others lack both. The third date comes from cardDate() because a UTC time can fall on a
    // different local day.
    QCOMPARE(texts(visibleItems(page, u"noticeCardDate"_s)),
             (QStringList{u"05 Mar 2024"_s, u""_s, NoticeDates::cardDate(u"2024-09-02T08:30:00Z"_s)}));
    QCOMPARE(texts(visibleItems(page, u"noticeCardAuthor"_s)), QStringList{u"Admin Kim"_s});
    QCOMPARE(texts(visibleItems(page, u"noticeCardFilesText"_s)), QStringList{u"2 files"_s});
    // An empty content shows no line; an empty priority still shows its (orange) dot.
    QCOMPARE(visibleItems(page, u"noticeCardContent"_s).size(), 2);
    // Three cards but two dots: "high" is red, the empty priority orange, and the card without a
    // priority key has none.
    const QList<QQuickItem *> dots = visibleItems(page, u"noticeCardPriority"_s);
    QCOMPARE(dots.size(), 2);
    QCOMPARE(dots.at(0)->property("color").value<QColor>(), QColor(0xF44336));
    QCOMPARE(dots.at(1)->property("color").value<QColor>(), QColor(0xFF9800));
    // The reader's cards have no menu, and a guest sends no session.
    QVERIFY(visibleItems(page, u"noticeCardMenu"_s).isEmpty());
    QVERIFY(!m_server->lastRequest().hasHeader("Cookie"));
    QCOMPARE(m_server->lastRequest().queryValue("per_page"), std::string("10"));

    auto *viewModel = page->property("viewModel").value<NoticeViewModel *>();
    QVERIFY(viewModel);
    // Shortens the pause between typing and the search request, and must be in force before the
    // field is typed into.
    const ScopedTimings debounce([](Timings &t) { t.noticeSearchDebounce = kTypingDebounce; });
    // Replaces the list answer before the typing starts, so that the search finds one notice
    // whenever its request goes out.
    m_server->answerJson("GET", "/api/notices", 200, listAnswer(R"([{"id":3,"title":"Holiday","content":"x"}])", 1));
    const size_t before = m_server->requestCount();
    QQuickItem *field = app->find(u"noticeSearchField"_s);
    QVERIFY(!app->find(u"noticeSearchClear"_s)->isVisible());
    app->type(field, u"HOL"_s);
    QVERIFY(app->find(u"noticeSearchClear"_s)->isVisible());
    // Compared at once, without polling: the cards already loaded are filtered locally before the
    // backend is asked. "HOL" matches "Holiday", so case does not matter.
    QCOMPARE(texts(visibleItems(page, u"noticeCardTitle"_s)), QStringList{u"Holiday"_s});
    // The count is the backend's, not the cards shown.
    QCOMPARE(app->find(u"noticeCount"_s)->property("text").toString(), u"3 notices"_s);
    // The typed text as a whole causes exactly one request. It carries the text in lower case, and
    // the count changes to the backend's 1 when that answer arrives.
    QTRY_COMPARE(m_server->requestCount(), before + 1);
    QCOMPARE(m_server->lastRequest().queryValue("search"), std::string("hol"));
    QTRY_COMPARE(app->find(u"noticeCount"_s)->property("text").toString(), u"1 notice"_s);

    // The full list is registered again before the clear button is tapped, as clearing sends a
    // request of its own with no search text.
    m_server->answerJson("GET", "/api/notices", 200, listAnswer(kReaderNotices, 3));
    tap(*app, u"noticeSearchClear"_s);
    QCOMPARE(field->property("text").toString(), QString());
    QTRY_VERIFY(!app->find(u"noticeSearchClear"_s)->isVisible());
    QTRY_COMPARE(m_server->requestCount(), before + 2);
    QVERIFY(!m_server->lastRequest().hasHeader("search") && m_server->lastRequest().queryValue("search").empty());
    QTRY_COMPARE(visibleItems(page, u"noticeCardTitle"_s).size(), 3);
}

void TestNoticeScreens::emptyReaderList()
{
    auto app = openNotices("user", "[]", 0);
    QVERIFY(app);
    QCOMPARE(app->find(u"noticeCount"_s)->property("text").toString(), u"0 notices"_s);
    QCOMPARE(app->find(u"noticeEmptyHint"_s)->property("text").toString(), u"Check back later for announcements."_s);
    // find() also returns hidden items, so this checks that the button exists but is not shown to
    // a reader.
    QVERIFY(!app->find(u"createNoticeButton"_s)->isVisible());
    // Unlike the guest in readerListShowsCardsAndSearches(), a signed-in reader sends the session
    // cookie with the list request.
    QCOMPARE(m_server->lastRequest().header("Cookie"), std::string("OVIK_SESSION=sess-1"));
}

void TestNoticeScreens::totalPast32BitsShowsWhole_data()
{
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<QString>("expected");
    // 2147483648 is 2^31, one more than a signed 32-bit integer can hold (2147483647). A total
    // squeezed through an int on its way to the screen would come out as another number, commonly
    // -2147483648.
    QTest::newRow("reader") << QByteArray("user") << u"2147483648 notices"_s;
    QTest::newRow("administrator") << QByteArray("admin") << u"2147483648 total"_s;
}

void TestNoticeScreens::totalPast32BitsShowsWhole()
{
    QFETCH(QByteArray, role);
    QFETCH(QString, expected);
    auto app = openNotices(role.constData(), kReaderNotices, 2147483648LL);
    QVERIFY(app);
    QCOMPARE(app->find(u"noticeCount"_s)->property("text").toString(), expected);
}

// Walks the dialog twice, once cancelling and once confirming. Only the confirmed round has a
// DELETE answer registered before it, and its requests are checked one by one.
void TestNoticeScreens::cardMenuDeletesAfterConfirmation()
{
    auto app = openNotices("admin", kReaderNotices, 3);
    QVERIFY(app);
    QCOMPARE(app->find(u"noticeCount"_s)->property("text").toString(), u"3 total"_s);
    QList<QQuickItem *> menus = visibleItems(app->currentPage(), u"noticeCardMenu"_s);
    QCOMPARE(menus.size(), 3);
    // The cards of a long list make their menus only when one is tapped.
    QCOMPARE(drawingCostsIn(app->find(u"noticeList"_s)), QStringList());
    // Index 1 is the notice with id 2 and a null title, which is why the question says "this
    // notice" in place of a title.
    app->click(menus.at(1));
    QVERIFY(inOpenPopup(*app, u"noticeMenuEdit"_s));
    tapInPopup(*app, u"noticeMenuDelete"_s);
    QQuickItem *message = inOpenPopup(*app, u"deleteMessage"_s);
    QVERIFY(message);
    QCOMPARE(message->property("text").toString(), u"Remove \"this notice\" permanently?\nThis cannot be undone."_s);
    tapInPopup(*app, u"cancelDelete"_s);
    // The dialog must have gone before the menu button is clicked again, because a modal popup
    // takes the clicks meant for the page.
    QTRY_VERIFY(!app->find(u"deleteMessage"_s)->isVisible());

    m_server->answerJson("DELETE", "/api/notices/2", 200, R"({"success":true,"message":"Notice deleted successfully"})");
    app->click(menus.at(1));
    tapInPopup(*app, u"noticeMenuDelete"_s);
    QVERIFY(inOpenPopup(*app, u"confirmDelete"_s));
    // Counted with the confirmation already open, so what follows comes from the confirming tap.
    // The log starts at 0, so the old count is the index of the next request: with 5 logged, at(5)
    // is the DELETE and at(6) the reloading of the list.
    const size_t before = m_server->requestCount();
    tapInPopup(*app, u"confirmDelete"_s);
    QTRY_COMPARE(m_server->requestCount(), before + 2);
    const auto requests = m_server->requests();
    QCOMPARE(requests.at(before).method, std::string("DELETE"));
    QCOMPARE(requests.at(before).target, std::string("/api/notices/2"));
    QCOMPARE(requests.at(before).header("X-CSRF-Token"), std::string("csrf-1"));
    QCOMPARE(requests.at(before + 1).method, std::string("GET"));
}

// No answer is registered for a single notice, so the title, content and attachments in the form
// have to come from the list already loaded.
void TestNoticeScreens::cardMenuOpensTheForm()
{
    auto app = openNotices("admin", kReaderNotices, 3);
    QVERIFY(app);
    app->click(visibleItems(app->currentPage(), u"noticeCardMenu"_s).first());
    tapInPopup(*app, u"noticeMenuEdit"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QCOMPARE(app->find(u"formTitle"_s)->property("text").toString(), u"Edit Notice"_s);
    QCOMPARE(app->find(u"submitLabel"_s)->property("text").toString(), u"Save Changes"_s);
    QCOMPARE(app->find(u"titleField"_s)->property("text").toString(), u"Exam day"_s);
    QCOMPARE(app->find(u"contentField"_s)->property("text").toString(), u"Room 3, bring your passport."_s);
    QCOMPARE(visibleItems(app->currentPage(), u"existingAttachmentTile"_s).size(), 2);
}

// Submits three times: with a blank title and no content, with a title alone, and with both. The
// first two must stop at the form and the third must send exactly what was typed.
void TestNoticeScreens::newNoticeFormValidates()
{
    auto app = openNotices("admin", "[]", 0);
    QVERIFY(app);
    QCOMPARE(app->find(u"noticeEmptyHint"_s)->property("text").toString(), u"Create your first notice for everyone to see."_s);
    tap(*app, u"newNoticeButton"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QCOMPARE(app->find(u"formTitle"_s)->property("text").toString(), u"New Notice"_s);
    QCOMPARE(app->find(u"submitLabel"_s)->property("text").toString(), u"Publish Notice"_s);
    QVERIFY(!app->find(u"currentFilesCaption"_s)->isVisible());
    QVERIFY(!app->find(u"newFilesCaption"_s)->isVisible());

    // Taken before the first submit and used twice: to show that the refused submits sent nothing,
    // and later as the index of the POST.
    const size_t before = m_server->requestCount();
    // Spaces alone count as no title, so this expects the same error as an empty field.
    app->type(app->find(u"titleField"_s), u"   "_s);
    tap(*app, u"submitButton"_s);
    QTRY_COMPARE(app->find(u"titleError"_s)->property("text").toString(), u"Title is required"_s);
    QCOMPARE(app->find(u"contentError"_s)->property("text").toString(), u"Content is required"_s);
    app->type(app->find(u"titleField"_s), u"Exam"_s);
    tap(*app, u"submitButton"_s);
    // Filling in one field clears its own error on the next submit and leaves the other field's
    // error standing.
    QTRY_COMPARE(app->find(u"titleError"_s)->property("text").toString(), QString());
    QCOMPARE(app->find(u"contentError"_s)->property("text").toString(), u"Content is required"_s);
    QCOMPARE(m_server->requestCount(), before);

    m_server->answerJson("POST", "/api/notices", 201, R"({"success":true,"message":"Notice created successfully"})");
    app->type(app->find(u"contentField"_s), u"Room 3"_s);
    tap(*app, u"submitButton"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeScreen"_s);
    QQuickItem *snack = nullptr;
    // The lookup sits inside the polled condition because the message may not exist until it is
    // shown. The assignment leaves `snack` pointing to the item that the rest of the condition
    // tests.
    QTRY_VERIFY((snack = app->find(u"noticeSnackBarMessage"_s)) && snack->isVisible()
                && snack->property("text").toString() == u"Notice created successfully"_s);
    const auto post = m_server->requests().at(before);
    QCOMPARE(post.method, std::string("POST"));
    // Title and content are the only parts when no file was attached; an empty attachment part
    // would make it three.
    QCOMPARE(post.parts.size(), size_t(2));
    QCOMPARE(post.parts[0].content, std::string("Exam"));
}

// Both rows go through the same edits and differ in the backend's status. A refusal has to keep
// the administrator on the form, and shows the screen's own sentence and not the backend's "No".
void TestNoticeScreens::formKeepsAndRemovesAttachments_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QString>("pageAfter");
    QTest::newRow("saved") << 200 << u"Notice updated successfully"_s << u"AdminNoticeScreen"_s;
    QTest::newRow("refused") << 422 << u"Failed to update notice."_s << u"AdminNoticeFormScreen"_s;
}

void TestNoticeScreens::formKeepsAndRemovesAttachments()
{
    QFETCH(int, status);
    QFETCH(QString, snack);
    QFETCH(QString, pageAfter);
    auto app = openNotices("admin", std::string("[") + kEditedNotice + "]", 1);
    QVERIFY(app);
    app->click(visibleItems(app->currentPage(), u"noticeCardMenu"_s).first());
    tapInPopup(*app, u"noticeMenuEdit"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QQuickItem *form = app->currentPage();
    auto *viewModel = form->property("viewModel").value<AdminNoticeViewModel *>();
    QVERIFY(viewModel);

    QVERIFY(app->find(u"currentFilesCaption"_s)->isVisible());
    QCOMPARE(texts(visibleItems(form, u"existingAttachmentName"_s)), (QStringList{u"a.pdf"_s, u"b.png"_s, u"loose.pdf"_s}));
    // Both PDFs get the band; only the one with an id can be downloaded.
    QCOMPARE(visibleItems(form, u"pdfBand"_s).size(), 2);
    QCOMPARE(visibleItems(form, u"downloadPdf"_s).size(), 1);
    // The preview may not exist yet, so value(0) gives null on an empty list and the expression
    // then yields 0.0. The poll goes on until the preview stands at its full 140.
    QTRY_COMPARE(visibleItems(form, u"imagePreview"_s).value(0) ? visibleItems(form, u"imagePreview"_s).first()->height() : 0.0, 140.0);
    QList<QQuickItem *> removes = visibleItems(form, u"removeAttachment"_s);
    QCOMPARE(removes.size(), 3);
    // The third attachment has no id to send as remove_attachment_ids[], so its button is there
    // but disabled.
    QVERIFY(removes.at(0)->isEnabled());
    QVERIFY(!removes.at(2)->isEnabled());

    // The first round cancels, to show that the question alone removes nothing; all three tiles
    // must still be there before the second round confirms.
    app->click(removes.at(0));
    QQuickItem *question = inOpenPopup(*app, u"removeAttachmentMessage"_s);
    QVERIFY(question);
    QCOMPARE(question->property("text").toString(), u"Remove \"a.pdf\" from this notice?"_s);
    tapInPopup(*app, u"removeAttachmentCancel"_s);
    QTRY_VERIFY(!app->find(u"removeAttachmentMessage"_s)->isVisible());
    QCOMPARE(visibleItems(form, u"existingAttachmentTile"_s).size(), 3);
    app->click(visibleItems(form, u"removeAttachment"_s).at(0));
    tapInPopup(*app, u"removeAttachmentConfirm"_s);
    QTRY_COMPARE(texts(visibleItems(form, u"existingAttachmentName"_s)), (QStringList{u"b.png"_s, u"loose.pdf"_s}));
    // The modal dialog takes every tap until it has finished closing.
    QTRY_VERIFY(!app->find(u"removeAttachmentMessage"_s)->isVisible());

    // Lives until the end of the test, so the files still exist when the form is submitted.
    QTemporaryDir picked;
    // one.txt appears twice and both entries must be kept: three picked files give three chips.
    // The loop writes that file twice with the same content, so both addresses point to one file.
    QStringList names{u"one.txt"_s, u"two.txt"_s, u"one.txt"_s};
    QList<QUrl> urls;
    for (const QString &name : names) {
        QFile file(picked.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        urls.append(QUrl::fromLocalFile(file.fileName()));
    }
    // Hands the addresses to the view model directly, which avoids opening a file dialog. The
    // result is the number of files accepted.
    QCOMPARE(viewModel->addPickedFiles(urls), 3);
    QTRY_COMPARE(visibleItems(form, u"newFileChip"_s).size(), 3);
    // The chips push "Attach Files" down once the column has laid them out.
    QQuickItem *attach = app->find(u"attachFilesButton"_s);
    QTRY_VERIFY(attach->mapToScene({0, 0}).y()
                >= visibleItems(form, u"newFileChip"_s).last()->mapToScene({0, 0}).y()
                       + visibleItems(form, u"newFileChip"_s).last()->height());
    QVERIFY(app->find(u"newFilesCaption"_s)->isVisible());
    // Index 1 is two.txt, so the two entries for one.txt remain. Removal has to go by place and
    // not by name, or the wrong chips would go.
    app->click(visibleItems(form, u"removeNewFile"_s).at(1));
    QTRY_COMPARE(visibleItems(form, u"newFileChip"_s).size(), 2);

    // An existing notice is saved with a POST to its own address, 12 being its id. The answer is
    // registered before the submit, with the status of the row.
    m_server->answerJson("POST", "/api/notices/12", status,
                         status == 200 ? R"({"success":true,"message":"Notice updated successfully"})"
                                       : R"({"success":false,"message":"No"})");
    const size_t before = m_server->requestCount();
    tap(*app, u"submitButton"_s);
    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = app->find(u"noticeSnackBarMessage"_s)) && message->isVisible()
                && message->property("text").toString() == snack);
    QTRY_COMPARE(app->currentPageName(), pageAfter);
    const auto post = m_server->requests().at(before);
    QCOMPARE(post.target, std::string("/api/notices/12"));
    // Flattens each part to one string, "name=content" for a field and "name:filename" for a file,
    // so a single comparison covers names, values and order. The removed a.pdf appears as
    // remove_attachment_ids[]=4 and the kept attachments do not appear at all.
    std::vector<std::string> parts;
    for (const auto &part : post.parts)
        parts.push_back(part.name + (part.filename.empty() ? "=" + part.content : ":" + part.filename));
    QCOMPARE(parts, (std::vector<std::string>{"title=Exam", "content=Room 3", "remove_attachment_ids[]=4",
                                              "attachment[]:one.txt", "attachment[]:one.txt"}));
    if (status != 200) {
        // Everything entered stays for another try.
        QCOMPARE(visibleItems(form, u"existingAttachmentTile"_s).size(), 2);
        QCOMPARE(visibleItems(form, u"newFileChip"_s).size(), 2);
        QVERIFY(app->find(u"submitButton"_s)->isEnabled());
    }
}

void TestNoticeScreens::formOpensFilesWithTheSession()
{
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/files/4/download", pdf);
    auto app = openNotices("admin", std::string("[") + kEditedNotice + "]", 1);
    QVERIFY(app);
    app->click(visibleItems(app->currentPage(), u"noticeCardMenu"_s).first());
    tapInPopup(*app, u"noticeMenuEdit"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QQuickItem *form = app->currentPage();

    // The PDF band's Download and the row's open button both fetch with the session and
    // open the saved copy; no session-less address goes to the browser.
    const QList<QQuickItem *> downloads = visibleItems(form, u"downloadPdf"_s);
    QCOMPARE(downloads.size(), 1);
    app->click(downloads.first());
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    QCOMPARE(lastFileFetch().target, std::string("/api/files/4/download"));
    QCOMPARE(lastFileFetch().header("Cookie"), std::string("OVIK_SESSION=sess-1"));
    // A local file address is what tells the saved copy from a web address handed to the browser.
    QVERIFY(m_launcher->opened.first().isLocalFile());
    QVERIFY(m_launcher->opened.first().toLocalFile().endsWith(u"/notices/a.pdf"_s));

    // Row 0 is again a.pdf, reached this time by the button of its row instead of the PDF band.
    app->click(visibleItems(form, u"openAttachment"_s).at(0));
    QTRY_COMPARE(m_launcher->opened.size(), 2);
    QVERIFY(m_launcher->opened.at(1).isLocalFile());
    QCOMPARE(lastFileFetch().header("Cookie"), std::string("OVIK_SESSION=sess-1"));
}

void TestNoticeScreens::detailShowsGalleryAndFiles()
{
    auto app = openNotices(nullptr, std::string("[") + kGalleryNotice + "]", 1);
    QVERIFY(app);
    QVERIFY(openDetail(*app, 0));
    QQuickItem *page = app->currentPage();
    QCOMPARE(app->find(u"noticeDetailTitle"_s)->property("text").toString(), u"Test centre"_s);
    QCOMPARE(app->find(u"noticeDetailDate"_s)->property("text").toString(), u"January 5, 2025"_s);
    QCOMPARE(app->find(u"noticeDetailAuthor"_s)->property("text").toString(), u"Admin Kim"_s);
    QCOMPARE(app->find(u"noticeDetailPriorityText"_s)->property("text").toString(), u"HIGH"_s);
    QCOMPARE(app->find(u"noticeDetailPriorityText"_s)->property("color").value<QColor>(), QColor(0xF44336));
    QVERIFY(app->find(u"imagesHeading"_s)->isVisible());
    QVERIFY(app->find(u"attachmentsHeading"_s)->isVisible());
    // Three images in a two-column grid: two rows of square cells.
    const QList<QQuickItem *> thumbs = visibleItems(page, u"noticeImageThumb"_s);
    QCOMPARE(thumbs.size(), 3);
    QCOMPARE(thumbs.at(0)->width(), thumbs.at(0)->height());
    QCOMPARE(thumbs.at(0)->mapToScene({0, 0}).y(), thumbs.at(1)->mapToScene({0, 0}).y());
    QVERIFY(thumbs.at(2)->mapToScene({0, 0}).y() > thumbs.at(0)->mapToScene({0, 0}).y());
    // The image the server does not have shows the broken-image tile.
    QTRY_COMPARE(visibleItems(page, u"brokenImage"_s).size(), 1);
    QCOMPARE(texts(visibleItems(page, u"attachmentName"_s)), (QStringList{u"guide.pdf"_s, u"form.docx"_s, u"talk.mp3"_s}));
    // Sizes count 1024 bytes to the KB: 1536 / 1024 gives 1.5 and 2048 / 1024 gives 2.0. The sound
    // file has no size, so that section and its separator are left out.
    QCOMPARE(texts(visibleItems(page, u"attachmentSubtitle"_s)),
             (QStringList{u"PDF · 1.5 KB · Tap to open"_s, u"DOCX · 2.0 KB · Tap to open"_s, u"Audio · Tap to open"_s}));
}

void TestNoticeScreens::viewerSwipesBetweenImages()
{
    // A second notice with one picture, for the viewer's behaviour when there is nothing to swipe
    // to.
    const std::string single = R"({"id":8,"title":"One","attachments":[{"id":1,"file_name":"map.png","file_path":"notices/map.png"}]})";
    auto app = openNotices(nullptr, std::string("[") + kGalleryNotice + "," + single + "]", 2);
    QVERIFY(app);
    QVERIFY(openDetail(*app, 0));
    const QList<QQuickItem *> thumbs = visibleItems(app->currentPage(), u"noticeImageThumb"_s);
    QCOMPARE(thumbs.size(), 3);
    app->click(thumbs.at(1));
    QVERIFY(inOpenPopup(*app, u"viewerTitle"_s));
    QCOMPARE(app->find(u"viewerTitle"_s)->property("text").toString(), u"2 / 3"_s);
    const QList<QQuickItem *> dots = visibleItems(app->window->contentItem(), u"viewerDot"_s);
    QCOMPARE(dots.size(), 3);
    // The dot of the current picture is 20 wide and the others 6. The width is polled since it may
    // still be growing when the viewer has opened.
    QTRY_COMPARE(dots.at(1)->width(), 20.0);
    QCOMPARE(dots.at(0)->width(), 6.0);
    QTest::keyClick(app->window, Qt::Key_Right);
    QTRY_COMPARE(app->find(u"viewerTitle"_s)->property("text").toString(), u"3 / 3"_s);
    QTRY_COMPARE(dots.at(2)->width(), 20.0);
    // "Open in browser" hands the shown image's address over.
    tap(*app, u"openInBrowserButton"_s);
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    // The address is built from the attachment's file_path, notices/missing.png, and not from its
    // file_name, bus.png. It is a web address, whereas the attachment tiles open a saved local
    // copy.
    QCOMPARE(m_launcher->opened.first(), QUrl(m_server->url("/api/res/notices/missing.png")));
    QVERIFY(leaveViewerForTheList(*app));

    // Index 1 is the notice with a single picture: its counter reads "1 / 1", there are no dots,
    // and the heading for files is hidden.
    QVERIFY(openDetail(*app, 1));
    QTRY_COMPARE(visibleItems(app->currentPage(), u"noticeImageThumb"_s).size(), 1);
    QVERIFY(!app->find(u"attachmentsHeading"_s)->isVisible());
    app->click(visibleItems(app->currentPage(), u"noticeImageThumb"_s).first());
    QQuickItem *title = inOpenPopup(*app, u"viewerTitle"_s);
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), u"1 / 1"_s);
    QVERIFY(visibleItems(app->window->contentItem(), u"viewerDots"_s).isEmpty());
    // The keyboard zooms as the wheel does: + in, 0 back to the fit.
    auto *slide = app->find(u"viewerPages"_s)->property("currentItem").value<QQuickItem *>();
    QVERIFY(slide);
    QCOMPARE(slide->property("zoomed").toBool(), false);
    QTest::keyClick(app->window, Qt::Key_Plus);
    QTRY_COMPARE(slide->property("zoomed").toBool(), true);
    QTest::keyClick(app->window, Qt::Key_0);
    QTRY_COMPARE(slide->property("zoomed").toBool(), false);
}

void TestNoticeScreens::bareNoticeShowsItsFallbacks()
{
    auto app = openNotices(nullptr, R"([{"id":9}])", 1);
    QVERIFY(app);
    QVERIFY(openDetail(*app, 0));
    // The detail page has its own fallback for a missing title; the list's card shows "Untitled"
    // for a null one.
    QCOMPARE(app->find(u"noticeDetailTitle"_s)->property("text").toString(), u"Notice"_s);
    QCOMPARE(app->find(u"noticeDetailDate"_s)->property("text").toString(), u"Unknown date"_s);
    QCOMPARE(app->find(u"noticeDetailContent"_s)->property("text").toString(), u"No content provided."_s);
    QVERIFY(!app->find(u"noticeDetailAuthorIcon"_s)->isVisible());
    QVERIFY(!app->find(u"noticeDetailPriority"_s)->isVisible());
    QVERIFY(!app->find(u"imagesHeading"_s)->isVisible());
    QVERIFY(!app->find(u"attachmentsHeading"_s)->isVisible());
}

void TestNoticeScreens::attachmentTileDownloadsWithTheSession()
{
    LoopbackServer::Answer pdf;
    pdf.body = "%PDF-1.4\n";
    pdf.contentType = "application/pdf";
    m_server->answer("GET", "/api/files/22/download", pdf);
    // form.docx is refused, so the second tile covers the failure after the first has covered the
    // success.
    m_server->answerJson("GET", "/api/files/24/download", 403, R"({"success":false,"message":"Forbidden"})");
    auto app = openNotices("user", std::string("[") + kGalleryNotice + "]", 1);
    QVERIFY(app);
    QVERIFY(openDetail(*app, 0));
    const QList<QQuickItem *> tiles = visibleItems(app->currentPage(), u"noticeAttachmentTile"_s);
    QCOMPARE(tiles.size(), 3);
    app->click(tiles.at(0));
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    QCOMPARE(lastFileFetch().target, std::string("/api/files/22/download"));
    QCOMPARE(lastFileFetch().header("Cookie"), std::string("OVIK_SESSION=sess-1"));
    QVERIFY(m_launcher->opened.first().toLocalFile().endsWith(u"/notices/guide.pdf"_s));

    app->click(tiles.at(1));
    QQuickItem *snack = nullptr;
    QTRY_VERIFY((snack = app->find(u"noticeSnackBarMessage"_s)) && snack->isVisible()
                && snack->property("text").toString() == u"Download failed (403)"_s);
    // Checked after the message has appeared, when the refused download is over: the count still
    // stands at the guide's one launch.
    QCOMPARE(m_launcher->opened.size(), 1);
}

void TestNoticeScreens::megabyteTextsReachTheScreensClipped()
{
    // An 8 MB title, a 4 MB body, an 8 MB author, a long priority and attachment name, which
    // take a while to arrive on a busy machine.
    const ScopedTimings patient([](Timings &t) { t.request = 120s; });
    // The pieces add up to about 22 MB: 8 << 20 is 8388608, and longText() is asked for that much
    // twice, for half of it once and for 1 << 20 twice.
    const std::string notice = R"({"id":40,"title":")" + longText(8 << 20, "Exam ") + R"(","content":")"
        + longText(4 << 20, "Bring your passport. ") + R"(","created_by_name":")" + longText(8 << 20, "Kim ")
        + R"(","priority":")" + longText(1 << 20, "high") + R"(","attachments":[{"id":4,"file_name":")"
        + longText(1 << 20, "plan") + R"(.pdf"}]})";
    auto app = openNotices(nullptr, "[" + notice + "]", 1);
    QVERIFY(app);
    QVERIFY(waitWithoutSleeping([&] { return !visibleItems(app->currentPage(), u"noticeCardTitle"_s).isEmpty(); }, 120000));
    // Gives -1 unless exactly one visible item has the name, so a missing or doubled item fails
    // the "> 0" half of the checks below. That half also catches an empty text, which would pass
    // the upper limit.
    const auto lengthOf = [&](const QString &name) {
        const QList<QQuickItem *> items = visibleItems(app->currentPage(), name);
        return items.size() == 1 ? items.first()->property("text").toString().size() : qsizetype(-1);
    };
    // The limit for single-line texts plus one character. The card's content has a larger or
    // smaller limit of its own, kMaxPreviewChars, and is compared with that.
    const qsizetype line = DisplayText::kMaxShownChars + 1;
    QVERIFY(lengthOf(u"noticeCardTitle"_s) > 0 && lengthOf(u"noticeCardTitle"_s) <= line);
    QVERIFY(lengthOf(u"noticeCardAuthor"_s) > 0 && lengthOf(u"noticeCardAuthor"_s) <= line);
    QVERIFY(lengthOf(u"noticeCardContent"_s) > 0 && lengthOf(u"noticeCardContent"_s) <= DisplayText::kMaxPreviewChars + 1);

    QVERIFY(openDetail(*app, 0));
    QVERIFY(lengthOf(u"noticeDetailTitle"_s) > 0 && lengthOf(u"noticeDetailTitle"_s) <= line);
    QVERIFY(lengthOf(u"noticeDetailAuthor"_s) > 0 && lengthOf(u"noticeDetailAuthor"_s) <= line);
    QVERIFY(lengthOf(u"noticeDetailPriorityText"_s) > 0 && lengthOf(u"noticeDetailPriorityText"_s) <= line);
    QVERIFY(lengthOf(u"attachmentName"_s) > 0 && lengthOf(u"attachmentName"_s) <= line);
    // The body is a page of reading, and says that the notice holds more.
    const QString body = visibleItems(app->currentPage(), u"noticeDetailContent"_s).first()->property("text").toString();
    // The shortened body may exceed the page limit by three characters and the length of the note.
    // The two checks after it make sure that the text is cut at its end, with the note as the last
    // thing shown.
    QVERIFY2(body.size() <= DisplayText::kMaxPageChars + 3 + DisplayText::shortenedNote().size(), qPrintable(QString::number(body.size())));
    QVERIFY(body.startsWith(u"Bring your passport. "_s));
    QVERIFY(body.endsWith(DisplayText::shortenedNote()));
}

void TestNoticeScreens::hugeErrorMessageShowsABannerOfLines()
{
    const ScopedTimings patient([](Timings &t) { t.request = 120s; });
    m_server->answerJson("GET", "/api/notices", 500, R"({"success":false,"message":")" + longText(8 << 20, "Broken. Broken. ") + R"("})");
    // Goes through start() and taps the tile itself, since openNotices() would register a list
    // answer over the error and wait for cards.
    auto app = start(nullptr);
    QVERIFY(app);
    app->click(app->find(u"tile_notices"_s));
    QQuickItem *message = nullptr;
    QVERIFY(waitWithoutSleeping([&] { return (message = app->find(u"bannerMessage"_s)) != nullptr; }, 120000));
    const QString shown = message->property("text").toString();
    QVERIFY2(shown.size() <= DisplayText::kMaxMessageChars + 1, qPrintable(QString::number(shown.size())));
    QVERIFY(shown.startsWith(u"Broken. Broken."_s));
}

void TestNoticeScreens::longBodyDrawsWithoutALayerOfItsSize()
{
    // About 120 KB of body: a box far taller than the window, whose shadow must still draw.
    const std::string notice = R"({"id":41,"title":"Rules","content":")" + longText(120 * 1024, "One more rule.") + R"("})";
    auto app = openNotices(nullptr, "[" + notice + "]", 1);
    QVERIFY(app);
    QVERIFY(waitWithoutSleeping([&] { return !visibleItems(app->currentPage(), u"noticeCard"_s).isEmpty(); }, 60000));
    // The list is checked before the detail page, as a card holds the same long notice.
    QCOMPARE(layersLargerThanTheWindow(*app, app->currentPage()), QStringList());
    QVERIFY(openDetail(*app, 0));
    QQuickItem *body = visibleItems(app->currentPage(), u"noticeDetailContent"_s).first();
    // Makes sure that the case is real: with a body shorter than the window, the check for
    // oversized layers after it would prove nothing.
    QVERIFY(body->height() > app->window->height());
    QCOMPARE(layersLargerThanTheWindow(*app, app->currentPage()), QStringList());
}

void TestNoticeScreens::bigPicturesAreDecodedAtTheSizeShown()
{
    // 5600 x 5600 pictures: a single one, and two in the grid.
    LoopbackServer::Answer big;
    big.contentType = "image/png";
    // At four bytes a pixel, one such picture takes 5600 x 5600 x 4 = 125440000 bytes when decoded
    // whole. It is encoded once here and served under three names.
    big.body = png(5600, 5600, QColor(0x7B5EA7));
    for (const char *path : {"/api/res/notices/big1.png", "/api/res/notices/big2.png", "/api/res/notices/big3.png"})
        m_server->answer("GET", path, big);
    const std::string single = R"({"id":50,"title":"One","attachments":[{"id":1,"file_name":"big1.png","file_path":"notices/big1.png"}]})";
    const std::string pair = R"({"id":51,"title":"Two","attachments":[{"id":2,"file_name":"big2.png","file_path":"notices/big2.png"},)"
                             R"({"id":3,"file_name":"big3.png","file_path":"notices/big3.png"}]})";
    auto app = openNotices(nullptr, "[" + single + "," + pair + "]", 2);
    QVERIFY(app);
    const qreal ratio = app->window->effectiveDevicePixelRatio();
    // Returns an empty string when the picture was decoded within the size given, otherwise a
    // description, so that a failed QCOMPARE shows the numbers. The limit is in device pixels,
    // rounded up, plus one: a cell 160.5 wide at a ratio of 2 allows 321 + 1 = 322.
    const auto decodedWithin = [&](QQuickItem *image, qreal width, qreal height) {
        if (!QTest::qWaitFor([&] { return image->property("status").toInt() == 1; }, 20000)) // Image.Ready
            return u"not loaded"_s;
        const QSize decoded(int(image->implicitWidth()), int(image->implicitHeight()));
        // The test for an empty size comes first, because a picture of 0 x 0 would satisfy both
        // upper limits.
        if (decoded.isEmpty() || decoded.width() > std::ceil(width * ratio) + 1 || decoded.height() > std::ceil(height * ratio) + 1)
            return u"decoded at %1x%2 for %3x%4"_s.arg(decoded.width()).arg(decoded.height()).arg(width).arg(height);
        return QString();
    };

    QVERIFY(openDetail(*app, 0));
    QList<QQuickItem *> thumbs = visibleItems(app->currentPage(), u"noticeImageThumb"_s);
    QCOMPARE(thumbs.size(), 1);
    auto *image = AppWindow::findVisual(thumbs.first(), u"noticeThumbImage"_s);
    QVERIFY(image);
    QCOMPARE(decodedWithin(image, thumbs.first()->width(), thumbs.first()->width()), QString());
    // Shown as wide as the column, square as the picture is.
    QCOMPARE(image->width(), thumbs.first()->width());
    QCOMPARE(image->height(), thumbs.first()->width());

    app->click(thumbs.first());
    QVERIFY(inOpenPopup(*app, u"viewerImage"_s));
    const QSize screen = app->window->screen()->size();
    auto *photo = app->find(u"viewerImage"_s);
    QVERIFY(photo);
    // The viewer may decode up to twice the screen's size each way. On a screen of 1920 x 1080 at
    // a ratio of 1 that allows 3841 x 2161, well below the picture's 5600.
    QCOMPARE(decodedWithin(photo, screen.width() * 2.0, screen.height() * 2.0), QString());
    QVERIFY(leaveViewerForTheList(*app));

    QVERIFY(openDetail(*app, 1));
    thumbs = visibleItems(app->currentPage(), u"noticeImageThumb"_s);
    QCOMPARE(thumbs.size(), 2);
    for (QQuickItem *thumb : thumbs) {
        auto *cellImage = AppWindow::findVisual(thumb, u"noticeThumbImage"_s);
        QVERIFY(cellImage);
        QCOMPARE(decodedWithin(cellImage, thumb->width(), thumb->height()), QString());
    }
}

// Follows the way from the home page to an opened attachment with the keyboard. openNotices()
// clicks the tile, so the answers are registered and the pages awaited here instead.
void TestNoticeScreens::guestOpensANoticeAttachmentByKeys()
{
    serveTheGuide();
    m_server->answerJson("GET", "/api/notices", 200, listAnswer(std::string("[") + kGalleryNotice + "]", 1));
    auto app = start(nullptr);
    QVERIFY(app);
    QVERIFY(KeyWalk::activate(*app, app->find(u"tile_notices"_s)));
    QVERIFY(KeyWalk::waitForPage(*app, u"UserNoticeScreen"_s, kSlowStepBoundMs));
    QList<QQuickItem *> cards;
    QTRY_VERIFY(!(cards = visibleItems(app->currentPage(), u"noticeCard"_s)).isEmpty());
    // Cards may still be moving into place when they first become visible, so the first one is
    // left to come to rest before it is activated.
    QVERIFY(AppWindow::waitUntilAtRest(cards.first()));
    QVERIFY(KeyWalk::activate(*app, cards.first()));
    QVERIFY(KeyWalk::waitForPage(*app, u"NoticeDetailScreen"_s, kSlowStepBoundMs));
    const QList<QQuickItem *> tiles = visibleItems(app->currentPage(), u"noticeAttachmentTile"_s);
    QCOMPARE(tiles.size(), 3);
    QVERIFY(KeyWalk::tabTo(*app, tiles.first()));
    // The focus ring has to surround the tile that Return is about to open, so a keyboard user can
    // see which one it will be.
    QCOMPARE(app->find(u"focusRing"_s)->property("target").value<QQuickItem *>(), tiles.first());
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    QVERIFY(m_launcher->opened.first().toLocalFile().endsWith(u"/notices/guide.pdf"_s));
}

// Two ways to activate the confirming button twice in quick succession. Both must end in a single
// DELETE.
void TestNoticeScreens::adminDeletesANoticeByKeysOnce_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Return twice") << false;
    QTest::newRow("double click") << true;
}

void TestNoticeScreens::adminDeletesANoticeByKeysOnce()
{
    QFETCH(bool, doubleClick);
    m_server->answerJson("GET", "/api/notices", 200, listAnswer(kReaderNotices, 3));
    m_server->answerJson("DELETE", "/api/notices/1", 200, R"({"success":true,"message":"Notice deleted successfully"})");
    auto app = start("admin");
    QVERIFY(app);
    QVERIFY(KeyWalk::activate(*app, app->find(u"tile_notices"_s)));
    QVERIFY(KeyWalk::waitForPage(*app, u"AdminNoticeScreen"_s, kSlowStepBoundMs));
    QList<QQuickItem *> menus;
    QTRY_VERIFY(!(menus = visibleItems(app->currentPage(), u"noticeCardMenu"_s)).isEmpty());
    QVERIFY(AppWindow::waitUntilAtRest(menus.first()));
    QVERIFY(KeyWalk::activate(*app, menus.first()));
    QQuickItem *edit = inOpenPopup(*app, u"noticeMenuEdit"_s);
    QVERIFY(edit);
    // Opened from the keyboard, under its button and with its first entry chosen.
    QVERIFY(edit->mapToScene({0, 0}).y() >= menus.first()->mapToScene({0, menus.first()->height()}).y() - 1);
    QVERIFY(edit->property("highlighted").toBool());
    // Edit is highlighted on opening, so one Down reaches Delete and Return chooses it. Another
    // entry between the two would change this count.
    QTest::keyClick(app->window, Qt::Key_Down);
    QTest::keyClick(app->window, Qt::Key_Return);
    QQuickItem *confirm = inOpenPopup(*app, u"confirmDelete"_s);
    QVERIFY(confirm);
    // Empties the log with the confirmation open, so that the loop below counts the DELETEs of the
    // double activation and nothing earlier.
    m_server->clearRequests();
    if (doubleClick) {
        KeyWalk::doubleClick(*app, confirm);
    } else {
        QVERIFY(KeyWalk::tabTo(*app, confirm, 5));
        // Two presses with no wait in between, so the second arrives before the answer to the
        // first can have closed anything.
        QTest::keyClick(app->window, Qt::Key_Return);
        QTest::keyClick(app->window, Qt::Key_Return);
    }
    QTRY_VERIFY(!app->find(u"deleteMessage"_s)->isVisible());
    // Gives a second DELETE time to reach the server before the requests are counted; counting at
    // once could miss it.
    waitRoundTrips(4);
    size_t deletes = 0;
    for (const auto &request : m_server->requests())
        deletes += request.method == "DELETE" ? 1 : 0;
    QCOMPARE(deletes, size_t(1));
    QCOMPARE(app->currentPageName(), u"AdminNoticeScreen"_s);
}

void TestNoticeScreens::imageViewerKeepsThePageBeneathStill()
{
    auto app = openGalleryDetail();
    QVERIFY(app);
    QQuickItem *page = app->currentPage();
    const QList<QQuickItem *> thumbs = visibleItems(page, u"noticeImageThumb"_s);
    QCOMPARE(thumbs.size(), 3);
    const QList<QQuickItem *> tiles = visibleItems(page, u"noticeAttachmentTile"_s);
    QCOMPARE(tiles.size(), 3);
    // Opened with the keyboard from picture 1, which is where the focus is expected to return at
    // the end.
    QVERIFY(KeyWalk::activate(*app, thumbs.at(1)));
    QQuickItem *title = inOpenPopup(*app, u"viewerTitle"_s);
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), u"2 / 3"_s);
    // Climbs to the popup's item, as inOpenPopup() does, to have the whole viewer at hand for the
    // focus and visibility checks.
    QQuickItem *viewer = title;
    while (viewer && !QByteArray(viewer->metaObject()->className()).contains("PopupItem"))
        viewer = viewer->parentItem();
    QVERIFY(viewer);

    // Keys stay inside the viewer: Tab cycles through its own buttons, Return on the page's
    // tiles and back button never comes.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(app->window, Qt::Key_Tab);
        // An item is not its own ancestor, so the focus has to rest on something inside the viewer
        // after each of the six Tabs.
        QVERIFY(viewer->isAncestorOf(app->window->activeFocusItem()));
    }
    QTest::keyClick(app->window, Qt::Key_Right);
    QTRY_COMPARE(title->property("text").toString(), u"3 / 3"_s);
    // A click where a tile and the back button of the page lie does nothing beneath.
    app->ensureVisible(tiles.first());
    for (QQuickItem *beneath : {tiles.first(), app->find(u"backButton"_s)}) {
        const QPointF centre = beneath->mapToScene(QPointF(beneath->width() / 2, beneath->height() / 2));
        QVERIFY(QRectF(0, 0, app->window->width(), app->window->height()).contains(centre));
        // Sent to a point of the window and not to an item, so whatever lies on top there receives
        // it, as with a real click.
        QTest::mouseClick(app->window, Qt::LeftButton, {}, centre.toPoint());
    }
    // Leaves time for a download or a page change to happen before checking that none did. The
    // empty target means that no request for a file was logged.
    waitRoundTrips(4);
    QCOMPARE(lastFileFetch().target, std::string());
    QCOMPARE(m_launcher->opened.size(), 0);
    QCOMPARE(app->currentPage(), page);
    QVERIFY(viewer->isVisible());

    // Escape closes it and gives the focus back to the picture that opened it.
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!viewer->isVisible());
    QCOMPARE(app->window->activeFocusItem(), thumbs.at(1));
    QCOMPARE(app->currentPage(), page);
}

void TestNoticeScreens::attachmentTileActivatedTwiceFetchesOnce()
{
    auto app = openGalleryDetail();
    QVERIFY(app);
    QQuickItem *tile = visibleItems(app->currentPage(), u"noticeAttachmentTile"_s).first();
    KeyWalk::doubleClick(*app, tile);
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    // The first launch alone does not prove that there was one fetch; a second could still be on
    // its way, so the count waits and the launches are compared again.
    waitRoundTrips(4);
    size_t fetches = 0;
    for (const auto &request : m_server->requests())
        fetches += request.target == "/api/files/22/download" ? 1 : 0;
    QCOMPARE(fetches, size_t(1));
    QCOMPARE(m_launcher->opened.size(), 1);
}

void TestNoticeScreens::secondAttachmentWaitsForTheFirst_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<std::string>("first");
    QTest::addColumn<std::string>("second");
    QTest::addColumn<QString>("said");
    // The file names in the messages are those of the first attachments, 22 and 4, as it is the
    // running download that the refused tap is told about.
    QTest::newRow("the reader's tiles") << false << u"noticeAttachmentTile"_s << std::string("/api/files/22/download")
                                        << std::string("/api/files/24/download")
                                        << u"One file at a time: guide.pdf is still opening"_s;
    QTest::newRow("the form's open buttons") << true << u"openAttachment"_s << std::string("/api/files/4/download")
                                             << std::string("/api/files/9/download")
                                             << u"One file at a time: a.pdf is still opening"_s;
}

void TestNoticeScreens::secondAttachmentWaitsForTheFirst()
{
    QFETCH(bool, admin);
    QFETCH(QString, opener);
    QFETCH(std::string, first);
    QFETCH(std::string, second);
    QFETCH(QString, said);
    // The second tap comes before the progress shows over the page.
    const ScopedTimings timings([](Timings &t) { t.downloadProgress = 20s; });
    LoopbackServer::Answer file;
    file.body = "%PDF-1.4\n";
    file.contentType = "application/pdf";
    m_server->answer("GET", second, file);
    // The delay keeps the first download under way while the second tap is made. The second path
    // is registered before it is set.
    file.delay = 800ms;
    m_server->answer("GET", first, file);
    std::unique_ptr<AppWindow> app;
    if (admin) {
        app = openNotices("admin", std::string("[") + kEditedNotice + "]", 1);
        QVERIFY(app);
        app->click(visibleItems(app->currentPage(), u"noticeCardMenu"_s).first());
        tapInPopup(*app, u"noticeMenuEdit"_s);
        QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
        QTRY_VERIFY(app->isSettled());
    } else {
        app = openNotices("user", std::string("[") + kGalleryNotice + "]", 1);
        QVERIFY(app);
        QVERIFY(openDetail(*app, 0));
    }
    // Counts the requests with exactly this target. The log is fetched into a local first, so that
    // both iterators belong to the same list.
    const auto fetches = [this](const std::string &target) {
        const auto sent = m_server->requests();
        return std::count_if(sent.cbegin(), sent.cend(), [&](const LoopbackServer::Request &r) { return r.target == target; });
    };
    const QList<QQuickItem *> openers = visibleItems(app->currentPage(), opener);
    QVERIFY(openers.size() >= 2);

    // While the first file comes, a tap on another is refused and says why.
    app->click(openers.at(0));
    // Waits until the server has seen the first request, so the next tap surely falls while that
    // file is still coming.
    QTRY_COMPARE(fetches(first), 1);
    app->click(openers.at(1));
    QTRY_COMPARE(texts(visibleItems(app->window->contentItem(), u"noticeSnackBarMessage"_s)), QStringList{said});
    QTRY_COMPARE(m_launcher->opened.size(), 1);
    QVERIFY(m_launcher->opened.first().toLocalFile().endsWith(u".pdf"_s));
    // Checked once the first file has opened: the refused tap was dropped and not queued, so
    // nothing has been asked of the second path yet.
    QCOMPARE(fetches(second), 0);

    // Once it has opened, the other one downloads.
    app->click(openers.at(1));
    QTRY_COMPARE(m_launcher->opened.size(), 2);
    QCOMPARE(fetches(second), 1);
    QCOMPARE(fetches(first), 1);
}

void TestNoticeScreens::dangerousConfirmationsAreWhiteOnRed_data()
{
    QTest::addColumn<QString>("confirmName");
    QTest::newRow("delete a notice") << u"confirmDelete"_s;
    QTest::newRow("remove an attachment") << u"removeAttachmentConfirm"_s;
}

void TestNoticeScreens::dangerousConfirmationsAreWhiteOnRed()
{
    QFETCH(QString, confirmName);
    auto app = openNotices("admin", std::string("[") + kEditedNotice + "]", 1);
    QVERIFY(app);
    app->click(visibleItems(app->currentPage(), u"noticeCardMenu"_s).first());
    // The two confirmations are reached differently: deleting from the card's menu on the list,
    // removing an attachment from inside the form.
    if (confirmName == u"confirmDelete"_s) {
        tapInPopup(*app, u"noticeMenuDelete"_s);
    } else {
        tapInPopup(*app, u"noticeMenuEdit"_s);
        QVERIFY(KeyWalk::waitForPage(*app, u"AdminNoticeFormScreen"_s));
        app->click(visibleItems(app->currentPage(), u"removeAttachment"_s).first());
    }
    QQuickItem *confirm = inOpenPopup(*app, confirmName);
    QVERIFY(confirm);
    QVERIFY(AppWindow::waitUntilAtRest(confirm));
    // The label and the face are the button's contentItem and background, read as properties since
    // neither needs an objectName that way.
    auto *label = confirm->property("contentItem").value<QQuickItem *>();
    QVERIFY(label);
    QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::white));
    // The button's face is the danger red.
    auto *face = confirm->property("background").value<QQuickItem *>();
    QVERIFY(face);
    QCOMPARE(face->property("color").value<QColor>(), QColor(0xE53935));
}

void TestNoticeScreens::formImagePreviewStaysInsideTheRoundedCard()
{
    auto app = openNotices("admin", std::string("[") + kEditedNotice + "]", 1);
    QVERIFY(app);
    app->click(visibleItems(app->currentPage(), u"noticeCardMenu"_s).first());
    tapInPopup(*app, u"noticeMenuEdit"_s);
    QVERIFY(KeyWalk::waitForPage(*app, u"AdminNoticeFormScreen"_s));
    QQuickItem *preview = nullptr;
    QTRY_VERIFY(!visibleItems(app->currentPage(), u"imagePreview"_s).isEmpty());
    preview = visibleItems(app->currentPage(), u"imagePreview"_s).first();
    // Status 1 is Image.Ready. The geometry is measured after the picture has loaded, as loading
    // may still change the layout.
    QTRY_VERIFY(AppWindow::findVisual(preview, u"previewImage"_s)->property("status").toInt() == 1);
    QQuickItem *card = preview;
    // Climbs from the preview to the tile that holds it; the border and the radius are read from
    // that item.
    while (card && card->objectName() != u"existingAttachmentTile"_s)
        card = card->parentItem();
    QVERIFY(card);
    // Inside the card's border on the sides and below, so the border shows all round.
    const qreal border = card->property("border").value<QObject *>()->property("width").toReal();
    QVERIFY(border > 0);
    // Maps the preview into the card's coordinates so both can be compared. With a border of 1 and
    // a card 300 wide, the preview has to lie between 1 and 299. The upper edge is not part of the
    // check.
    const QRectF shown = preview->mapRectToItem(card, QRectF(0, 0, preview->width(), preview->height()));
    QVERIFY2(shown.left() >= border && shown.right() <= card->width() - border && shown.bottom() <= card->height() - border,
             qPrintable(u"preview %1..%2 x ..%3 in a card of %4x%5"_s.arg(shown.left()).arg(shown.right()).arg(shown.bottom())
                            .arg(card->width()).arg(card->height())));
    // The picture is drawn through a mask whose lower corners follow the card's inner curve.
    QQuickItem *loading = AppWindow::findVisual(preview, u"previewLoading"_s);
    QVERIFY(loading);
    // The inner curve of a rounded border has the outer radius less the border's width, so 12 with
    // a border of 1 gives 11.
    QCOMPARE(loading->property("radius").toReal(), card->property("radius").toReal() - border);
}

void TestNoticeScreens::unbrokenMegabyteTitleKeepsTheMenuOnScreen()
{
    const ScopedTimings patient([](Timings &t) { t.request = 120s; });
    // 3 << 20 is 3145728 letters without a space, so there is no word boundary to wrap at. A
    // layout that gave the title its natural width would push the menu button out of the window.
    const std::string notice = R"({"id":50,"title":")" + std::string(3 << 20, 'W') + R"(","content":"Short."})";
    // The second notice has an ordinary title and gives the normal place of the menu button to
    // compare with.
    auto app = openNotices("admin", "[" + notice + "," + std::string(R"({"id":51,"title":"Next"})") + "]", 2);
    QVERIFY(app);
    QList<QQuickItem *> menus;
    QVERIFY(waitWithoutSleeping([&] { return (menus = visibleItems(app->currentPage(), u"noticeCardMenu"_s)).size() == 2; }, 120000));
    const QRectF window(0, 0, app->window->width(), app->window->height());
    for (QQuickItem *menu : menus) {
        const QRectF shown = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
        // The button must lie wholly inside the window and be at least 30 wide, so being squeezed
        // to a sliver fails as well as being pushed out.
        QVERIFY2(shown.width() >= 30 && window.contains(shown),
                 qPrintable(u"menu at %1,%2 %3x%4"_s.arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    }
    // Both menus stand at the same place of their cards.
    QCOMPARE(menus.at(0)->mapToScene({0, 0}).x(), menus.at(1)->mapToScene({0, 0}).x());
    // The menu opened from the button beside the long title must also lie inside the window, so
    // its Delete entry can be reached.
    app->click(menus.first());
    QQuickItem *entry = inOpenPopup(*app, u"noticeMenuDelete"_s);
    QVERIFY(entry);
    const QRectF opened = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
    QVERIFY2(window.contains(opened), qPrintable(u"menu entry at %1..%2"_s.arg(opened.left()).arg(opened.right())));
}

// The generated moc code is included after this because the class with Q_OBJECT is defined in a
// .cpp, where no header provides it.
OVIK_TEST_MAIN(TestNoticeScreens)
#include "tst_notice_screens.moc"
