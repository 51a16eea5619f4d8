#include "app_window.h"
#include "catalogue_window.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "recording_launcher.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";
const char *kFolders = R"({"success":true,"data":{"folders":[{"id":3,"name":"Reading","file_count":1}],"pagination":{"total":1,"current_page":1,"last_page":1}}})";
const char *kFiles = R"({"success":true,"data":{"files":[{"id":21,"folder_id":3,"name":"Week 1","file_path":"f/w1.pdf","status":"active","created_at":"2024-05-01 10:20:00"}],"pagination":{"total_items":1,"total_pages":1}}})";
const char *kQuizSets = R"({"success":true,"data":{"quiz_sets":[{"id":31,"folder_id":3,"name":"Mock 1","question_count":1,"duration_minutes":30,"passing_score":60,"status":"published","is_published":true}],"total":1,"per_page":12}})";

// The time between the two clicks of a person's double click: long enough for a loopback
// answer to come between them.
constexpr auto kDoubleClickGap = 150ms;

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return file.fileName();
}

// Typed key by key into whatever has the focus.
void typeKeys(AppWindow &app, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(app.window, c.toLatin1());
}

} // namespace

// The library administration used as a desktop administrator uses it, in the real window
// against a scripted backend: by keys alone, with double clicks, with keys and taps aimed
// beneath an open sheet, and with refusals that must keep what was typed and picked.
class TestCatalogueInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void administratorWalksTheLibraryByKeys();
    void aDoubleClickSendsOnce_data();
    void aDoubleClickSendsOnce();
    void nothingBeneathAnOpenSheetReacts_data();
    void nothingBeneathAnOpenSheetReacts();
    void uploadWithoutAFileKeepsTheSheet();
    void aRefusedEditKeepsTheReplacementAndTheIcon();
    void aRefusedCreateKeepsTheTypedName();

private:
    std::unique_ptr<AppWindow> openLibrary();
    bool openFolder(AppWindow &app);
    // The visible item of that name anywhere in the window (two tabs have dialogs and menus
    // of the same names).
    static QQuickItem *shown(AppWindow &app, const QString &name);
    static QQuickItem *waitShown(AppWindow &app, const QString &name);
    static bool tabTo(AppWindow &app, QQuickItem *target, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QObject *sheetNamed(AppWindow &app, const QString &name);
    // Tab to the button, Return on it, and the sheet it opens once open.
    static QObject *openByKeys(AppWindow &app, QQuickItem *button, const QString &sheet);
    // Says the picker was asked to open, then answers it with the file, as a person picking
    // it would.
    static bool pickThrough(AppWindow &app, QObject *picker, const QString &path);
    int sent(const std::string &method, const std::string &path) const;
    // The body of the first such request.
    QByteArray bodyOf(const std::string &method, const std::string &path) const;

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    QTemporaryDir m_files;
};

void TestCatalogueInput::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The sheets' close pauses outlast a double click, as the real ones do.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms,
                                              .afterRegistration = 0ms,
                                              .catalogueSearchDebounce = 50ms,
                                              .catalogueReloadPause = 10ms,
                                              .fileSheetClose = 400ms,
                                              .quizSetSheetClose = 400ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answerJson("GET", "/api/folders", 200, kFolders);
    m_server->answerJson("GET", "/api/folders/3/files", 200, kFiles);
    m_server->answerJson("GET", "/api/quiz-sets", 200, kQuizSets);
}

void TestCatalogueInput::cleanup()
{
    m_env.reset();
    m_server.reset();
}

int TestCatalogueInput::sent(const std::string &method, const std::string &path) const
{
    int n = 0;
    for (const auto &request : m_server->requests())
        n += request.method == method && request.path == path;
    return n;
}

QByteArray TestCatalogueInput::bodyOf(const std::string &method, const std::string &path) const
{
    for (const auto &request : m_server->requests()) {
        if (request.method == method && request.path == path)
            return QByteArray::fromStdString(request.body);
    }
    return {};
}

QQuickItem *TestCatalogueInput::shown(AppWindow &app, const QString &name)
{
    const auto items = app.window->findChildren<QQuickItem *>(name);
    for (QQuickItem *item : items) {
        if (item->isVisible())
            return item;
    }
    return AppWindow::findVisual(app.window->contentItem(), name);
}

QQuickItem *TestCatalogueInput::waitShown(AppWindow &app, const QString &name)
{
    QQuickItem *item = nullptr;
    static_cast<void>(QTest::qWaitFor([&] { return (item = shown(app, name)) && item->isVisible(); }, 5000));
    return item && AppWindow::waitUntilAtRest(item) ? item : nullptr;
}

bool TestCatalogueInput::tabTo(AppWindow &app, QQuickItem *target, Qt::KeyboardModifiers modifiers)
{
    return app.tabTo(target, 40, modifiers.testFlag(Qt::ShiftModifier));
}

QObject *TestCatalogueInput::sheetNamed(AppWindow &app, const QString &name)
{
    return app.window->findChild<QObject *>(name);
}

QObject *TestCatalogueInput::openByKeys(AppWindow &app, QQuickItem *button, const QString &sheet)
{
    if (!tabTo(app, button))
        return nullptr;
    QTest::keyClick(app.window, Qt::Key_Return);
    QObject *open = nullptr;
    (void)QTest::qWaitFor([&] { return (open = sheetNamed(app, sheet)) && open->property("opened").toBool(); }, 5000);
    return open && open->property("opened").toBool() ? open : nullptr;
}

bool TestCatalogueInput::pickThrough(AppWindow &app, QObject *picker, const QString &path)
{
    Q_UNUSED(app);
    return AppWindow::pickFile(picker, path);
}

std::unique_ptr<AppWindow> TestCatalogueInput::openLibrary()
{
    auto app = openFolderManagement();
    if (!app)
        return {};
    QQuickItem *list = app->find(u"folderList"_s);
    if (!QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, 5000))
        return {};
    return app;
}

bool TestCatalogueInput::openFolder(AppWindow &app)
{
    QQuickItem *card = waitShown(app, u"folderCard"_s);
    if (!card)
        return false;
    app.click(card);
    if (!QTest::qWaitFor([&] { return app.currentPageName() == u"FolderDetailScreen"_s && app.isSettled(); }, 5000))
        return false;
    QQuickItem *files = app.find(u"fileList"_s);
    return QTest::qWaitFor([&] { return files->property("count").toInt() == 1; }, 5000)
        && waitShown(app, u"fileCard"_s) != nullptr;
}

// From the library screen to a new folder with an icon, a file uploaded into it and its
// status changed, with Tab, Return, Space, arrows and Escape only.
void TestCatalogueInput::administratorWalksTheLibraryByKeys()
{
    const QString icon = writeFile(m_files, u"icon.png"_s, pngBytes(8, 8, Qt::blue));
    const QString notes = writeFile(m_files, u"notes.txt"_s, "hello");
    m_server->answerJson("POST", "/api/folders", 201, R"({"success":true,"message":"Folder created successfully"})");
    m_server->answerJson("POST", "/api/files/upload", 201, R"({"success":true,"message":"File uploaded successfully"})");
    m_server->answerJson("POST", "/api/admin/files/21/status", 200, R"({"success":true,"message":"Status updated"})");
    auto app = openLibrary();
    QVERIFY(app);
    QVERIFY(AppWindow::waitUntilAtRest(app->find(u"newFolderButton"_s)));

    // New folder: its name field has the focus once the sheet is open.
    QObject *folderSheet = openByKeys(*app, app->find(u"newFolderButton"_s), u"folderFormSheet"_s);
    QVERIFY(folderSheet);
    QTRY_COMPARE(app->window->activeFocusItem(), shown(*app, u"folderNameField"_s));
    typeKeys(*app, u"Grammar"_s);
    // The icon circle is a step back, and Space asks for a picture.
    QQuickItem *circle = shown(*app, u"iconButton"_s);
    QVERIFY(circle);
    QVERIFY(tabTo(*app, circle, Qt::ShiftModifier));
    QTest::keyClick(app->window, Qt::Key_Space);
    QVERIFY(pickThrough(*app, folderSheet->findChild<QObject *>(u"iconPicker"_s), icon));
    QTRY_COMPARE(shown(*app, u"iconCaption"_s)->property("text").toString(), u"Tap to change icon"_s);
    QVERIFY(tabTo(*app, shown(*app, u"folderNameField"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(sent("POST", "/api/folders"), 1);
    const QJsonObject folderBody = QJsonDocument::fromJson(bodyOf("POST", "/api/folders")).object();
    QCOMPARE(folderBody.value("name").toString(), u"Grammar"_s);
    QVERIFY(folderBody.value("icon").toString().startsWith(u"data:image/"_s));
    QTRY_VERIFY(sheetNamed(*app, u"folderFormSheet"_s) == nullptr);

    // Into the folder.
    QQuickItem *card = waitShown(*app, u"folderCard"_s);
    QVERIFY(card);
    QVERIFY(tabTo(*app, card));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(app->currentPageName(), u"FolderDetailScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QTRY_VERIFY(waitShown(*app, u"fileCard"_s));

    // Upload: the name field first, the file box by Tab, a file by the picker.
    QObject *fileSheet = openByKeys(*app, app->find(u"uploadButton"_s), u"fileFormSheet"_s);
    QVERIFY(fileSheet);
    QTRY_COMPARE(app->window->activeFocusItem(), shown(*app, u"fileNameField"_s));
    QVERIFY(tabTo(*app, shown(*app, u"fileBox"_s)));
    QTest::keyClick(app->window, Qt::Key_Space);
    QVERIFY(pickThrough(*app, fileSheet->findChild<QObject *>(u"filePicker"_s), notes));
    QTRY_COMPARE(shown(*app, u"fileNameField"_s)->property("text").toString(), u"notes"_s);
    QVERIFY(tabTo(*app, shown(*app, u"submitFile"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(sent("POST", "/api/files/upload"), 1);
    QTRY_VERIFY(sheetNamed(*app, u"fileFormSheet"_s) == nullptr);

    // Status: the card's menu under its button, Down to "Change Status", the other option
    // by Down and Space, then "Update Status".
    QQuickItem *menuButton = waitShown(*app, u"fileMenuButton"_s);
    QVERIFY(tabTo(*app, menuButton));
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *menu = nullptr;
    QTRY_VERIFY((menu = menuButton->findChild<QObject *>(u"fileMenu"_s)) && menu->property("opened").toBool());
    QCOMPARE(menu->property("currentIndex").toInt(), 0);
    QTest::keyClick(app->window, Qt::Key_Down);
    QTest::keyClick(app->window, Qt::Key_Down);
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *statusSheet = nullptr;
    QTRY_VERIFY((statusSheet = sheetNamed(*app, u"changeStatusSheet"_s)) && statusSheet->property("opened").toBool());
    QTRY_COMPARE(app->window->activeFocusItem(), shown(*app, u"statusOption_active"_s));
    QTest::keyClick(app->window, Qt::Key_Down);
    QCOMPARE(app->window->activeFocusItem(), shown(*app, u"statusOption_inactive"_s));
    QTest::keyClick(app->window, Qt::Key_Space);
    QVERIFY(shown(*app, u"statusOption_inactive"_s)->property("checked").toBool());
    QVERIFY(!shown(*app, u"statusOption_active"_s)->property("checked").toBool());
    QVERIFY(tabTo(*app, shown(*app, u"updateStatus"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(sent("POST", "/api/admin/files/21/status"), 1);
    QCOMPARE(bodyOf("POST", "/api/admin/files/21/status"), QByteArray(R"({"status":"inactive"})"));
    QTRY_VERIFY(sheetNamed(*app, u"changeStatusSheet"_s) == nullptr);
}

void TestCatalogueInput::aDoubleClickSendsOnce_data()
{
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    const QString ok = uR"({"success":true,"message":"Done"})"_s;
    QTest::newRow("folder create") << false << QStringList{u"newFolderButton"_s} << u"folderNameField"_s
                                   << u"submitFolder"_s << u"POST"_s << u"/api/folders"_s << 201 << ok;
    QTest::newRow("folder edit") << false << QStringList{u"folderMenuButton"_s, u"editItem"_s} << QString()
                                 << u"submitFolder"_s << u"POST"_s << u"/api/folders/3"_s << 200 << ok;
    QTest::newRow("folder delete") << false << QStringList{u"folderMenuButton"_s, u"deleteItem"_s} << QString()
                                   << u"confirmDelete"_s << u"DELETE"_s << u"/api/folders/3"_s << 200 << ok;
    QTest::newRow("file upload") << true << QStringList{u"uploadButton"_s} << u"pick"_s << u"submitFile"_s
                                 << u"POST"_s << u"/api/files/upload"_s << 201 << ok;
    QTest::newRow("file edit") << true << QStringList{u"fileMenuButton"_s, u"editItem"_s} << QString()
                               << u"submitFile"_s << u"POST"_s << u"/api/files/21"_s << 200 << ok;
    QTest::newRow("file status") << true << QStringList{u"fileMenuButton"_s, u"statusItem"_s} << QString()
                                 << u"updateStatus"_s << u"POST"_s << u"/api/admin/files/21/status"_s << 200 << ok;
    QTest::newRow("file delete") << true << QStringList{u"fileMenuButton"_s, u"deleteItem"_s} << QString()
                                 << u"confirmDelete"_s << u"DELETE"_s << u"/api/files/21"_s << 200 << ok;
    QTest::newRow("file card opens") << true << QStringList{} << QString() << u"fileCard"_s << u"GET"_s
                                     << u"/api/files/21/download"_s << 200 << u"%PDF-1.4"_s;
    QTest::newRow("quiz set create") << true << QStringList{u"quizSetsTabButton"_s, u"newQuizSetButton"_s}
                                     << u"quizSetNameFieldInput"_s << u"submitQuizSet"_s << u"POST"_s
                                     << u"/api/quiz-sets"_s << 201 << ok;
    QTest::newRow("quiz set edit") << true << QStringList{u"quizSetsTabButton"_s, u"quizSetMenuButton"_s, u"editItem"_s}
                                   << QString() << u"submitQuizSet"_s << u"POST"_s << u"/api/quiz-sets/31"_s << 200 << ok;
    QTest::newRow("quiz set delete") << true
                                     << QStringList{u"quizSetsTabButton"_s, u"quizSetMenuButton"_s, u"deleteItem"_s}
                                     << QString() << u"confirmDelete"_s << u"DELETE"_s << u"/api/quiz-sets/31"_s << 200
                                     << ok;
}

// Two clicks a person's double click apart on what sends: one request, one banner.
void TestCatalogueInput::aDoubleClickSendsOnce()
{
    QFETCH(bool, inFolder);
    QFETCH(QStringList, steps);
    QFETCH(QString, typed);
    QFETCH(QString, pressed);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, answer);
    m_env->sandboxDownloads();
    m_env->recordLaunches();
    LoopbackServer::Answer reply;
    reply.status = status;
    reply.body = answer.toStdString();
    if (method == u"GET"_s)
        reply.contentType = "application/pdf";
    m_server->answer(method.toStdString(), path.toStdString(), reply);
    auto app = openLibrary();
    QVERIFY(app);
    if (inFolder)
        QVERIFY(openFolder(*app));
    auto *banners = app->window->findChild<BannerHost *>();
    QVERIFY(banners);
    for (const QString &step : steps) {
        QQuickItem *item = waitShown(*app, step);
        QVERIFY2(item, qPrintable(step));
        app->click(item);
    }
    if (typed == u"pick"_s) {
        QObject *sheet = sheetNamed(*app, u"fileFormSheet"_s);
        QVERIFY(sheet);
        QMetaObject::invokeMethod(sheet, "pickFile",
                                  Q_ARG(QVariant, QUrl::fromLocalFile(writeFile(m_files, u"week.txt"_s, "notes"))));
    } else if (!typed.isEmpty()) {
        QQuickItem *field = waitShown(*app, typed);
        QVERIFY(field);
        app->type(field, u"Grammar"_s);
    }
    QQuickItem *target = waitShown(*app, pressed);
    QVERIFY2(target, qPrintable(pressed));
    QSignalSpy shownBanners(banners, &BannerHost::bannerShown);

    app->click(target);
    QTRY_COMPARE(sent(method.toStdString(), path.toStdString()), 1);
    QTest::qWait(int(kDoubleClickGap.count()));
    if (target->isVisible())
        app->click(target);
    waitPast(Timings::current().fileSheetClose, 2); // time for a second request, which must not go
    QCOMPARE(sent(method.toStdString(), path.toStdString()), 1);
    // The answer's banner once, and no refusal of a second send after it.
    QVERIFY2(shownBanners.size() <= 1, qPrintable(banners->banners().isEmpty() ? QString() : banners->banners().back().message));
}

void TestCatalogueInput::nothingBeneathAnOpenSheetReacts_data()
{
    QTest::addColumn<bool>("inFolder");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("beneathField");
    QTest::addColumn<QString>("beneathButton");
    QTest::newRow("new folder") << false << QStringList{u"newFolderButton"_s} << u"folderFormSheet"_s
                                << u"folderSearch"_s << u"newFolderButton"_s;
    QTest::newRow("upload") << true << QStringList{u"uploadButton"_s} << u"fileFormSheet"_s << u"fileSearch"_s
                            << u"uploadButton"_s;
    QTest::newRow("status") << true << QStringList{u"fileMenuButton"_s, u"statusItem"_s} << u"changeStatusSheet"_s
                            << u"fileSearch"_s << u"fileCard"_s;
    QTest::newRow("new quiz set") << true << QStringList{u"quizSetsTabButton"_s, u"newQuizSetButton"_s}
                                  << u"quizSetFormSheet"_s << u"quizSetSearch"_s << u"newQuizSetButton"_s;
}

// With a sheet open, a key typed while the focus lies beneath goes into the sheet, Return on
// a button beneath presses nothing, and a tap on the page's Back leaves nothing.
void TestCatalogueInput::nothingBeneathAnOpenSheetReacts()
{
    QFETCH(bool, inFolder);
    QFETCH(QStringList, steps);
    QFETCH(QString, sheet);
    QFETCH(QString, beneathField);
    QFETCH(QString, beneathButton);
    m_env->sandboxDownloads();
    m_env->recordLaunches();
    auto app = openLibrary();
    QVERIFY(app);
    if (inFolder)
        QVERIFY(openFolder(*app));
    const QString page = app->currentPageName();
    for (const QString &step : steps) {
        QQuickItem *item = waitShown(*app, step);
        QVERIFY2(item, qPrintable(step));
        app->click(item);
    }
    QObject *open = nullptr;
    QTRY_VERIFY((open = sheetNamed(*app, sheet)) && open->property("opened").toBool());
    QQuickItem *field = app->find(beneathField);
    QQuickItem *button = app->find(beneathButton);
    QVERIFY(field && button);
    const size_t requests = m_server->requestCount();

    field->forceActiveFocus();
    typeKeys(*app, u"abc"_s);
    QCOMPARE(field->property("text").toString(), QString());
    button->forceActiveFocus();
    QTest::keyClick(app->window, Qt::Key_Return);
    QTest::keyClick(app->window, Qt::Key_Space);
    waitRoundTrips(); // time for a sheet or a request, which must not come
    QCOMPARE(app->window->findChildren<QObject *>(sheet).size(), 1);
    QVERIFY(open->property("visible").toBool());
    QCOMPARE(m_server->requestCount(), requests);
    QCOMPARE(app->currentPageName(), page);

    // A tap beneath at most closes the sheet.
    QQuickItem *back = app->find(u"backButton"_s);
    QVERIFY(back);
    app->click(back);
    waitRoundTrips(); // time for the page to leave, which it must not
    QCOMPARE(app->currentPageName(), page);
    QCOMPARE(m_server->requestCount(), requests);
}

// The banner with that text is on view, at rest, and on top of the open sheet.
static bool bannerOnTop(AppWindow &app, const QString &text)
{
    QQuickItem *banner = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                banner = AppWindow::findVisual(app.window->contentItem(), u"bannerMessage"_s);
                return banner && banner->isVisible() && banner->property("text").toString() == text;
            },
            5000))
        return false;
    return AppWindow::waitUntilAtRest(banner) && app.isOnTop(banner);
}

// "Upload File" with no file picked: refused, the banner says why over the sheet, and the
// sheet stays with the typed name.
void TestCatalogueInput::uploadWithoutAFileKeepsTheSheet()
{
    auto app = openLibrary();
    QVERIFY(app);
    QVERIFY(openFolder(*app));
    app->click(waitShown(*app, u"uploadButton"_s));
    QPointer<QObject> sheet;
    QTRY_VERIFY((sheet = sheetNamed(*app, u"fileFormSheet"_s)) && sheet->property("opened").toBool());
    QPointer<QQuickItem> name = waitShown(*app, u"fileNameField"_s);
    QVERIFY(name);
    typeKeys(*app, u"Week 2"_s);
    QTest::keyClick(app->window, Qt::Key_Return);
    QVERIFY(bannerOnTop(*app, u"Please select a file first"_s));
    waitPast(Timings::current().fileSheetClose, 2); // time for the sheet to close, which it must not
    QVERIFY(sheet && sheet->property("opened").toBool());
    QCOMPARE(name->property("text").toString(), u"Week 2"_s);
    QCOMPARE(sent("POST", "/api/files/upload"), 0);

    // Corrected, it sends.
    m_server->answerJson("POST", "/api/files/upload", 201, R"({"success":true,"message":"File uploaded successfully"})");
    QMetaObject::invokeMethod(sheet.data(), "pickFile",
                              Q_ARG(QVariant, QUrl::fromLocalFile(writeFile(m_files, u"week.txt"_s, "notes"))));
    app->click(shown(*app, u"submitFile"_s));
    QTRY_COMPARE(sent("POST", "/api/files/upload"), 1);
    QTRY_VERIFY(sheetNamed(*app, u"fileFormSheet"_s) == nullptr);
}

// A refused edit keeps the sheet open with the picked replacement and icon, and the name.
void TestCatalogueInput::aRefusedEditKeepsTheReplacementAndTheIcon()
{
    m_server->answerJson("POST", "/api/files/21", 422, R"({"success":false,"message":"The file is too large."})");
    auto app = openLibrary();
    QVERIFY(app);
    QVERIFY(openFolder(*app));
    app->click(waitShown(*app, u"fileMenuButton"_s));
    app->click(waitShown(*app, u"editItem"_s));
    QPointer<QObject> sheet;
    QTRY_VERIFY((sheet = sheetNamed(*app, u"fileFormSheet"_s)) && sheet->property("opened").toBool());
    QMetaObject::invokeMethod(sheet.data(), "pickFile",
                              Q_ARG(QVariant, QUrl::fromLocalFile(writeFile(m_files, u"week2.pdf"_s, "%PDF-1.4"))));
    auto *vm = sheet->property("viewModel").value<QObject *>();
    QMetaObject::invokeMethod(vm, "pickIcon", Q_ARG(QUrl, QUrl::fromLocalFile(writeFile(m_files, u"i.png"_s, pngBytes(8, 8, Qt::red)))));
    QTRY_VERIFY(!vm->property("iconPreview").toUrl().isEmpty());
    app->click(shown(*app, u"submitFile"_s));
    QTRY_COMPARE(sent("POST", "/api/files/21"), 1);
    QVERIFY(bannerOnTop(*app, u"The file is too large."_s));
    waitPast(Timings::current().fileSheetClose, 2); // time for the sheet to close, which it must not
    QVERIFY(sheet && sheet->property("opened").toBool());
    QCOMPARE(shown(*app, u"pickedName"_s)->property("text").toString(), u"week2.pdf"_s);
    QVERIFY(!vm->property("iconPreview").toUrl().isEmpty());
    QCOMPARE(shown(*app, u"fileNameField"_s)->property("text").toString(), u"Week 1"_s);

    // Sent again, it goes again, with the replacement.
    app->click(shown(*app, u"submitFile"_s));
    QTRY_COMPARE(sent("POST", "/api/files/21"), 2);
    bool withFile = false;
    for (const auto &part : m_server->lastRequest().parts)
        withFile = withFile || part.filename == "week2.pdf";
    QVERIFY(withFile);
    // Its answer is read before the window goes: the sheet's handler must not outlive its engine.
    QTRY_VERIFY(!sheet || !sheet->property("sending").toBool());
}

// A refused create keeps its 5,000 typed characters and its icon; the banner says why over
// the sheet, and the same name may go again.
void TestCatalogueInput::aRefusedCreateKeepsTheTypedName()
{
    m_server->answerJson("POST", "/api/folders", 422,
                         R"({"success":false,"message":"The name may not be greater than 255 characters."})");
    auto app = openLibrary();
    QVERIFY(app);
    app->click(waitShown(*app, u"newFolderButton"_s));
    QPointer<QObject> sheet;
    QTRY_VERIFY((sheet = sheetNamed(*app, u"folderFormSheet"_s)) && sheet->property("opened").toBool());
    QPointer<QQuickItem> name = shown(*app, u"folderNameField"_s);
    QTRY_COMPARE(app->window->activeFocusItem(), name.data());
    const QString typed = QString(5000, u'k');
    typeKeys(*app, typed);
    auto *vm = sheet->property("viewModel").value<QObject *>();
    QMetaObject::invokeMethod(vm, "pickIcon", Q_ARG(QUrl, QUrl::fromLocalFile(writeFile(m_files, u"i.png"_s, pngBytes(8, 8, Qt::red)))));
    QTRY_VERIFY(vm->property("hasIconBytes").toBool());
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(sent("POST", "/api/folders"), 1);
    QVERIFY(bannerOnTop(*app, u"The name may not be greater than 255 characters."_s));
    QTRY_VERIFY(sheet && !sheet->property("isSubmitting").toBool());
    QVERIFY(sheet && sheet->property("opened").toBool());
    QCOMPARE(name->property("text").toString(), typed);
    QVERIFY(vm->property("hasIconBytes").toBool());
    QCOMPARE(shown(*app, u"iconCaption"_s)->property("text").toString(), u"Tap to change icon"_s);
    // The caret is back in the field, so the name can be corrected at once.
    QCOMPARE(app->window->activeFocusItem(), name.data());

    app->click(shown(*app, u"submitFolder"_s));
    QTRY_COMPARE(sent("POST", "/api/folders"), 2);
    // Its answer is read before the window goes: the sheet's handler must not outlive its engine.
    QTRY_VERIFY(!sheet || !sheet->property("isSubmitting").toBool());
}

OVIK_TEST_MAIN(TestCatalogueInput)
#include "tst_catalogue_input.moc"
