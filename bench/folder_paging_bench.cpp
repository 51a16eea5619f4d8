// Pages through 1,000 rows of each long list of the application as a user scrolling down
// would: the list's own screen in the real application window, its view model asking a
// local server for one page at a time. Each list is scrolled 40 pixels a frame until its
// last row is loaded and shown; a bare ListView of 1,000 plain text cards is scrolled the
// same way in the same window, before the first list and after the last. Prints, for each
// list, the frame times while scrolling as ratios to the bare list's and the memory that
// each loaded row costs (with the part of it that malloc holds, and what stays once the
// JavaScript garbage is collected), and what each row adds from the first tenth of the rows
// on, once the scroll's one-time costs are paid. A benchmark, not a test: it asserts nothing
// about speed.
//
//   bench_folder_paging [--only name,name...] [--rows N] [--qml-from <source folder>] [--shots <folder>]
//                       [--exit-after-scroll]
//
// `--qml-from` reads the module's QML from another source tree (another revision's
// screens in this build), as bench_app does. `--shots` saves a picture of each list's window
// with its first page shown, before the scroll, so that two revisions can be compared.
// `--exit-after-scroll` ends the process right after the first list's scroll, with its screen
// still open: under heaptrack, what is still allocated then is what the loaded rows keep.

#include "app_window.h"
#include "endpoints/app_url.h"
#include "my_app.h"
#include "report_table.h"
#include "source_tree_interceptor.h"
#include "test_support.h"
#include "utils/app_navigator.h"
#include "data/timings.h"
#include "view_model/access/access_control_view_model.h"
#include "view_model/catalogue/updated_folder_view_model.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <httplib.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <thread>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

using namespace std::chrono_literals;

namespace {

int g_rows = 1000;

[[noreturn]] void fail(const QString &why)
{
    QTextStream(stderr) << "bench: " << why << Qt::endl;
    std::exit(1);
}

// Resident memory of this process in kilobytes, after the allocator has handed back what it
// can (freed memory kept by malloc is not what the rows cost).
qint64 residentKb()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Bytes in use in malloc's heap (what C++ objects and Qt's containers hold).
qint64 mallocKb()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd) / 1024;
}

QQmlEngine *g_engine = nullptr;

// Resident memory after the JavaScript heap's garbage is collected and deferred deletes ran.
qint64 collectedKb()
{
    if (g_engine)
        g_engine->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return residentKb();
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

std::string str(qint64 n)
{
    return std::to_string(n);
}

// The rows of one page: ids counting down from the number of rows, newest first.
std::string itemsOf(int page, int perPage, const std::function<std::string(int id)> &item)
{
    std::string items;
    for (int i = (page - 1) * perPage; i < std::min(g_rows, page * perPage); ++i) {
        if (!items.empty())
            items += ',';
        items += item(g_rows - i);
    }
    return '[' + items + ']';
}

int lastPageOf(int perPage)
{
    return (g_rows + perPage - 1) / perPage;
}

// data.<key> and a paging block of total, current_page and last_page.
auto blockAnswer(std::string key, std::function<std::string(int id)> item)
{
    return [=](int page, int perPage) {
        return R"({"success":true,"data":{")" + key + "\":" + itemsOf(page, perPage, item) + R"(,"pagination":{"total":)"
            + str(g_rows) + R"(,"current_page":)" + str(page) + R"(,"last_page":)" + str(lastPageOf(perPage)) + "}}}";
    };
}

// data.<key> with total and per_page beside it.
auto totalAnswer(std::string key, std::function<std::string(int id)> item)
{
    return [=](int page, int perPage) {
        return R"({"success":true,"data":{")" + key + "\":" + itemsOf(page, perPage, item) + R"(,"total":)" + str(g_rows)
            + R"(,"per_page":)" + str(perPage) + "}}";
    };
}

// An access list's page: a block with page numbers and has_next_page.
auto accessAnswer(std::string key, std::function<std::string(int id)> item)
{
    return [=](int page, int perPage) {
        const int last = lastPageOf(perPage);
        return R"({"success":true,"data":{")" + key + "\":" + itemsOf(page, perPage, item) + R"(,"pagination":{"page":)"
            + str(page) + R"(,"per_page":)" + str(perPage) + R"(,"total_items":)" + str(g_rows) + R"(,"total_pages":)"
            + str(last) + R"(,"has_next_page":)" + (page < last ? "true" : "false") + R"(,"has_prev_page":false}}})";
    };
}

std::string emptyAccessAnswer(std::string key)
{
    return R"({"success":true,"data":{")" + key
        + R"(":[],"pagination":{"page":1,"per_page":20,"total_items":0,"total_pages":0,"has_next_page":false,"has_prev_page":false}}})";
}

// One long list: the screen that shows it, the path its pages come from and how a page
// reads, the view to scroll and what counts its rows.
struct ListKind
{
    QString name;
    QString screen;
    QVariantMap properties;
    // The object name of the Flickable to scroll.
    QString view;
    // The object name of the item whose "count" is the number of loaded rows (the view itself
    // when empty), or, ending in "_", the prefix of the object names of its cards (a list made
    // by a Repeater).
    QString counter;
    std::string path;
    std::function<std::string(int page, int perPage)> answer;
    int defaultPerPage = 10;
    // Other paths of the screen and their fixed answers.
    std::map<std::string, std::string> others;
    // The tab button that shows the list, if any.
    QString tab = {};
    // For a view over several lists (a SectionedListModel), the section whose list is counted;
    // a revision whose screen builds a card for every row counts the cards instead.
    int section = -1;
};

std::string folder(int id)
{
    return R"({"id":)" + str(id) + R"(,"name":"Folder )" + str(id) + R"(","icon_path":null,"file_count":)" + str(id % 40)
        + "}";
}

std::string file(int id)
{
    return R"({"id":)" + str(id) + R"(,"folder_id":7,"name":"Listening practice )" + str(id)
        + R"(.pdf","access_type":"private","status":"active","icon_path":null,"file_path":"files/f)" + str(id)
        + R"(.pdf","folder_name":"EPS Reading","created_at":"2026-03-0)" + str(1 + id % 9) + R"(T10:00:00Z"})";
}

std::string quizSet(int id)
{
    return R"({"id":)" + str(id) + R"(,"folder_id":7,"name":"Mock test )" + str(id)
        + R"(","description":"Forty questions of reading and listening","icon_path":null,"access_type":"free","status":"published","question_count":40,"duration_minutes":50,"passing_score":60,"is_published":true,"created_at":"2026-03-01T10:00:00Z"})";
}

std::string user(int id)
{
    return R"({"id":)" + str(id) + R"(,"full_name":"Learner )" + str(id) + R"(","email":"l)" + str(id)
        + R"(@ovik.test","role":")" + (id % 9 == 0 ? "admin" : "user") + R"(","avatar":null})";
}

std::string notice(int id)
{
    return R"({"id":")" + str(id) + R"(","title":"Exam hall change )" + str(id)
        + R"(","content":"The reading test of this round is held in hall B on the second floor. Bring your admission card and an ID.","attachments":[],"createdAt":"2026-03-02T09:00:00Z","updatedAt":"2026-03-02T09:00:00Z","noticeType":"general","priority":")"
        + (id % 3 == 0 ? "high" : "normal") + R"(","createdByName":"Admin"})";
}

std::string question(int id)
{
    return R"({"id":)" + str(id) + R"(,"question":"다음 글을 읽고 맞는 것을 고르십시오. Question )" + str(id)
        + R"(","question_type":"Reading","question_word_formatting":{"bold":[{"start":0,"end":4}]},"choice_A":{"text":"가","file":null},"choice_B":{"text":"나","file":null},"choice_C":{"text":"다","file":null},"choice_D":{"text":"라","file":null},"correct_answer":"B"})";
}

std::string accessFile(int id)
{
    return R"({"id":)" + str(id) + R"(,"name":"Reading )" + str(id)
        + R"(","file_path":"f.pdf","icon_path":null,"access_type":"private","status":"active","created_at":"2026-03-01","folder_id":3,"folder_name":"EPS"})";
}

// A file every guest may open.
std::string publicFile(int id)
{
    return R"({"id":)" + str(id) + R"(,"name":"Listening practice )" + str(id)
        + R"(.pdf","file_path":"files/f)" + str(id) + R"(.pdf","icon_path":null,"access_type":"all","status":"active"})";
}

const char *kAdminMe = R"({"success":true,"data":{"id":1,"full_name":"Ann Lee","email":"admin@ovik.test","role":"admin"}})";

QList<ListKind> listKinds()
{
    const QVariantMap folder7{{QStringLiteral("folder"), QVariantMap{{QStringLiteral("id"), 7}, {QStringLiteral("name"), QStringLiteral("EPS Reading")}}}};
    QList<ListKind> kinds;
    kinds.append({QStringLiteral("folders"), QStringLiteral("FolderManagementScreen"), {}, QStringLiteral("folderList"), {},
                  "/api/folders", blockAnswer("folders", folder), 7, {}});
    kinds.append({QStringLiteral("files"), QStringLiteral("FolderDetailScreen"), folder7, QStringLiteral("fileList"), {},
                  "/api/folders/7/files",
                  [](int page, int perPage) {
                      const int last = lastPageOf(perPage);
                      return R"({"success":true,"data":{"files":)" + itemsOf(page, perPage, file)
                          + R"(,"pagination":{"total_items":)" + str(g_rows) + R"(,"total_pages":)" + str(last) + "}}}";
                  },
                  8,
                  {{"/api/quiz-sets", R"({"success":true,"data":{"quiz_sets":[],"total":0,"per_page":12}})"}}});
    kinds.append({QStringLiteral("quiz sets"), QStringLiteral("FolderDetailScreen"), folder7, QStringLiteral("quizSetList"), {},
                  "/api/quiz-sets", totalAnswer("quiz_sets", quizSet), 12,
                  {{"/api/folders/7/files", R"({"success":true,"data":{"files":[],"pagination":{"total_items":0,"total_pages":0}}})"}},
                  QStringLiteral("quizSetsTabButton")});
    kinds.append({QStringLiteral("users"), QStringLiteral("UserManagementScreen"), {}, QStringLiteral("userList"), {},
                  "/api/users", blockAnswer("users", user), 8, {}});
    kinds.append({QStringLiteral("notices"), QStringLiteral("AdminNoticeScreen"), {}, QStringLiteral("noticeList"), {},
                  "/api/notices", blockAnswer("notices", notice), 10, {}});
    kinds.append({QStringLiteral("questions"), QStringLiteral("QuizSetDetailPage"),
                  {{QStringLiteral("quizSetId"), 7}, {QStringLiteral("quizSetName"), QStringLiteral("Mock test 7")}},
                  QStringLiteral("questionList"), {}, "/api/quiz-sets/7/questions", totalAnswer("questions", question), 8, {}});
    kinds.append({QStringLiteral("access files"), QStringLiteral("GrantAccessFilesPage"),
                  {{QStringLiteral("userId"), 5}, {QStringLiteral("fullName"), QStringLiteral("Min-jun Kim")},
                   {QStringLiteral("email"), QStringLiteral("minjun@ovik.test")}, {QStringLiteral("isAdmin"), false}},
                  QStringLiteral("grantScroller"), QStringLiteral("fileCard_"), "/api/admin/users/5/files/not-granted",
                  accessAnswer("files", accessFile), 20,
                  {{"/api/admin/users/5/files/granted", emptyAccessAnswer("files")},
                   {"/api/admin/users/5/quiz-sets/granted", emptyAccessAnswer("quiz_sets")},
                   {"/api/admin/users/5/quiz-sets/not-granted", emptyAccessAnswer("quiz_sets")}},
                  {}, 0});
    kinds.append({QStringLiteral("EPS folders"), QStringLiteral("EPSSectionPage"),
                  {{QStringLiteral("email"), QStringLiteral("admin@ovik.test")}, {QStringLiteral("isAdmin"), true}},
                  QStringLiteral("folderList"), {}, "/api/folders", blockAnswer("folders", folder), 7, {}});
    kinds.append({QStringLiteral("free files"), QStringLiteral("FreeForLoginPage"),
                  {{QStringLiteral("folderId"), QStringLiteral("7")}, {QStringLiteral("folderName"), QStringLiteral("EPS Reading")},
                   {QStringLiteral("email"), QStringLiteral("admin@ovik.test")}},
                  QStringLiteral("contentList"), QStringLiteral("fileCard_"), "/api/folders/7/files",
                  [](int page, int perPage) {
                      const int last = lastPageOf(perPage);
                      return R"({"success":true,"data":{"files":)" + itemsOf(page, perPage, file)
                          + R"(,"pagination":{"total_items":)" + str(g_rows) + R"(,"total_pages":)" + str(last) + "}}}";
                  },
                  10,
                  {{"/api/quiz-sets", R"({"success":true,"data":{"quiz_sets":[],"pagination":{"total":0,"current_page":1,"last_page":1}}})"}},
                  {}, 1});
    kinds.append({QStringLiteral("guest files"), QStringLiteral("GuestFolderContentPage"),
                  {{QStringLiteral("folderId"), 7}, {QStringLiteral("folderName"), QStringLiteral("EPS Reading")}},
                  QStringLiteral("contentList"), QStringLiteral("fileCard_"), "/api/public/folder/7/files",
                  accessAnswer("files", publicFile), 20,
                  {{"/api/public/folder/7/quiz-sets", emptyAccessAnswer("quiz_sets")}}, {}, 1});
    kinds.append({QStringLiteral("content files"), QStringLiteral("FolderContentDetailScreen"), folder7,
                  QStringLiteral("contentScroller"), QStringLiteral("fileTypeCard_"), "/api/folders/7/files",
                  [](int page, int perPage) {
                      const int last = lastPageOf(perPage);
                      return R"({"success":true,"data":{"files":)" + itemsOf(page, perPage, file)
                          + R"(,"pagination":{"total_items":)" + str(g_rows) + R"(,"total_pages":)" + str(last) + "}}}";
                  },
                  8,
                  {{"/api/quiz-sets", R"({"success":true,"data":{"quiz_sets":[],"total":0,"per_page":12}})"}},
                  {}, 0});
    return kinds;
}

// The cards under root whose object names start with prefix.
int cardsIn(QQuickItem *root, const QString &prefix)
{
    int cards = 0;
    for (QQuickItem *child : root->childItems())
        cards += (child->objectName().startsWith(prefix) ? 1 : 0) + cardsIn(child, prefix);
    return cards;
}

// The frames of one scroll through a view.
struct Scroll
{
    int loaded = 0;
    std::vector<double> frameMs;
    double seconds = 0;
    qint64 startKb = 0;
    qint64 endKb = 0;
    // What of it malloc holds (the rest is mapped directly: the JavaScript heap, thread
    // stacks), and the resident memory once the JavaScript garbage is collected.
    qint64 startMalloc = 0;
    qint64 endMalloc = 0;
    qint64 startCollected = 0;
    qint64 endCollected = 0;
    int startCount = 0;
    // Taken once a fifth of the rows is loaded: what the rows after it add is what a row
    // keeps, without what the scroll itself warms up once (glyphs, buffers, the pool of cards).
    qint64 midKb = 0;
    qint64 midMalloc = 0;
    int midCount = -1;

    [[nodiscard]] double p(double at) const { return percentile(frameMs, at); }
    [[nodiscard]] double perRow(qint64 kb) const { return double(kb) / std::max(1, loaded - startCount); }
    [[nodiscard]] double kbPerRow() const { return perRow(endKb - startKb); }
    [[nodiscard]] double mallocPerRow() const { return perRow(endMalloc - startMalloc); }
    [[nodiscard]] double collectedPerRow() const { return perRow(endCollected - startCollected); }
    [[nodiscard]] double steadyPerRow(qint64 end, qint64 mid) const
    {
        return midCount < 0 ? 0 : double(end - mid) / std::max(1, loaded - midCount);
    }
    [[nodiscard]] double steadyKbPerRow() const { return steadyPerRow(endKb, midKb); }
    [[nodiscard]] double steadyMallocPerRow() const { return steadyPerRow(endMalloc, midMalloc); }
};

// Scrolls view 40 pixels a frame, as a steady flick would, until count() reaches the rows
// and the view stands at its end.
Scroll scrollThrough(QQuickWindow *window, QQuickItem *view, const std::function<int()> &count)
{
    Scroll scroll;
    QTest::qWait(300);
    scroll.startCount = count();
    scroll.startKb = residentKb();
    scroll.startMalloc = mallocKb();
    scroll.startCollected = collectedKb();
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    bool paused = false;
    const auto atEnd = [&] {
        const qreal maxY = view->property("contentHeight").toReal() + view->property("originY").toReal()
            + view->property("bottomMargin").toReal() - view->height();
        return view->property("contentY").toReal() >= maxY - 1;
    };
    auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (paused)
            return;
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            scroll.frameMs.push_back(double(now - last) / 1e6);
        last = now;
        const qreal maxY = view->property("contentHeight").toReal() + view->property("originY").toReal()
            + view->property("bottomMargin").toReal() - view->height();
        view->setProperty("contentY", std::min(maxY, view->property("contentY").toReal() + 40));
        window->update();
    });
    // Scrolls until `rows` are loaded (and, toTheEnd, the end is shown); a list that stops
    // loading short of them ends the scroll after 10 s at its end.
    const auto scrollUntil = [&](int rows, bool toTheEnd) {
        int lastCount = -1;
        QElapsedTimer stalled;
        stalled.start();
        window->update();
        (void)QTest::qWaitFor(
            [&] {
                const int now = count();
                if (now != lastCount || !atEnd()) {
                    lastCount = now;
                    stalled.restart();
                }
                return (now >= rows && (!toTheEnd || atEnd())) || stalled.elapsed() > 10000;
            },
            600000);
    };
    // At a fifth of the rows the scroll stops for a moment, at rest, to take the memory once
    // its one-off costs (the pool of cards, glyphs, the scene's buffers) are behind it.
    scrollUntil(scroll.startCount + (g_rows - scroll.startCount) / 5, false);
    paused = true;
    QTest::qWait(300);
    scroll.midCount = count();
    scroll.midKb = residentKb();
    scroll.midMalloc = mallocKb();
    paused = false;
    last = -1;
    scrollUntil(g_rows, true);
    QObject::disconnect(connection);
    scroll.seconds = double(clock.elapsed()) / 1000;
    scroll.loaded = count();
    QTest::qWait(300);
    scroll.endKb = residentKb();
    scroll.endMalloc = mallocKb();
    scroll.endCollected = collectedKb();
    return scroll;
}

// A ListView of plain text cards as tall as the catalogue's, with no paging behind it.
Scroll scrollBareList(AppWindow &app)
{
    QQmlComponent component(&app.engine);
    component.setData(R"(
        import QtQuick
        Rectangle {
            color: "#F5F7FB"
            ListView {
                objectName: "bareList"
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                model: )" + QByteArray::number(g_rows) + R"(
                delegate: Rectangle {
                    required property int index
                    width: ListView.view.width
                    height: 80
                    radius: 12
                    border.color: "#E3E8F0"
                    Column {
                        x: 14; y: 16; spacing: 4
                        Text { text: "Card " + (index + 1); font.pixelSize: 16; font.bold: true }
                        Text { text: (index % 40) + " files"; font.pixelSize: 13; color: "#667085" }
                    }
                }
            }
        })",
                      QUrl());
    auto *bare = qobject_cast<QQuickItem *>(component.create());
    if (!bare)
        fail(QStringLiteral("the bare list did not load: ") + component.errorString());
    bare->setParentItem(app.window->contentItem());
    bare->setSize(app.window->contentItem()->size());
    bare->setZ(1e6);
    app.stack->setVisible(false);
    auto *view = bare->findChild<QQuickItem *>(QStringLiteral("bareList"));
    Scroll scroll = scrollThrough(app.window, view, [view] { return view->property("count").toInt(); });
    app.stack->setVisible(true);
    delete bare;
    return scroll;
}

} // namespace

int main(int argc, char **argv)
{
    MyApp::configure();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Only these lists (comma-separated)."),
                                  QStringLiteral("names"));
    QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows of each list (default 1000)."),
                                  QStringLiteral("n"), QStringLiteral("1000"));
    QCommandLineOption qmlFromOption(QStringLiteral("qml-from"),
                                     QStringLiteral("Read the QML from this source tree."), QStringLiteral("dir"));
    QCommandLineOption shotsOption(QStringLiteral("shots"),
                                   QStringLiteral("Save a picture of each list's window before its scroll into this folder."),
                                   QStringLiteral("dir"));
    QCommandLineOption exitOption(QStringLiteral("exit-after-scroll"),
                                  QStringLiteral("End right after the first list's scroll, its screen and rows still held (for a heap "
                                                 "profiler: what is still allocated then is what the rows and the scroll keep)."));
    parser.addOptions({onlyOption, rowsOption, qmlFromOption, shotsOption, exitOption});
    parser.process(application);
    g_rows = std::max(20, parser.value(rowsOption).toInt());
    const QStringList only = parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts);

    SandboxedStores stores;
    stores.secrets().values.insert(QStringLiteral("session"), QStringLiteral("bench-session"));
    stores.secrets().values.insert(QStringLiteral("csrf"), QStringLiteral("bench-csrf"));
    Timings::setForTesting(Timings{.splash = 0ms, .afterRegistration = 0ms});

    QList<ListKind> kinds;
    for (const ListKind &kind : listKinds()) {
        if (only.isEmpty() || only.contains(kind.name))
            kinds.append(kind);
    }
    const ListKind *serving = nullptr;

    httplib::Server server;
    server.Get(".*", [&](const httplib::Request &req, httplib::Response &res) {
        if (req.path == "/api/auth/me")
            return res.set_content(kAdminMe, "application/json");
        if (!serving)
            return res.set_content(R"({"success":false,"message":"Not here"})", "application/json");
        if (req.path == serving->path) {
            const int page = req.has_param("page") ? std::max(1, std::atoi(req.get_param_value("page").c_str())) : 1;
            const int perPage = req.has_param("per_page")
                ? std::max(1, std::atoi(req.get_param_value("per_page").c_str()))
                : serving->defaultPerPage;
            return res.set_content(serving->answer(page, perPage), "application/json");
        }
        if (const auto other = serving->others.find(req.path); other != serving->others.end())
            return res.set_content(other->second, "application/json");
        res.status = 404;
        res.set_content(R"({"success":false,"message":"Not found"})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    if (!AppUrl::setBaseForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port)))
        fail(QStringLiteral("the local origin was refused"));

    std::unique_ptr<SourceTreeInterceptor> interceptor;
    if (parser.isSet(qmlFromOption))
        interceptor = std::make_unique<SourceTreeInterceptor>(parser.value(qmlFromOption));
    AppWindow app(interceptor.get());
    g_engine = &app.engine;
    if (!app.isReady())
        fail(QStringLiteral("the window did not load"));
    app.window->resize(480, 800);
    if (!QTest::qWaitFor([&] { return app.currentPageName() == QLatin1String("AdminDashboardPage") && app.isSettled(); }, 10000))
        fail(QStringLiteral("the dashboard did not open"));

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    const Scroll bareBefore = scrollBareList(app);
    out << "bare list: " << bareBefore.frameMs.size() << " frames, p95 " << bareBefore.p(0.95) << " ms, p99 "
        << bareBefore.p(0.99) << ", max " << bareBefore.p(1.0) << "; " << bareBefore.endKb - bareBefore.startKb
        << " kB more at its end (the scroll's own cost, no rows loaded; malloc " << bareBefore.endMalloc - bareBefore.startMalloc
        << ", after a JS collection " << bareBefore.endCollected - bareBefore.startCollected << ")" << Qt::endl;

    struct Result
    {
        QString name;
        Scroll scroll;
    };
    QList<Result> results;
    for (const ListKind &kind : std::as_const(kinds)) {
        serving = &kind;
        AppNavigator *navigator = AppNavigator::forContext(app.window);
        QVariantMap properties = kind.properties;
        // The dashboard hands the folder management a folder list of its own.
        if (kind.screen == QLatin1String("FolderManagementScreen"))
            properties.insert(QStringLiteral("viewModel"),
                              QVariant::fromValue(static_cast<QObject *>(new UpdatedFolderViewModel(app.currentPage()))));
        // The folder content screen changes types through the give access page's view model.
        if (kind.screen == QLatin1String("FolderContentDetailScreen"))
            properties.insert(QStringLiteral("accessViewModel"),
                              QVariant::fromValue(static_cast<QObject *>(new AccessControlViewModel(app.currentPage()))));
        if (!app.pushScreen(kind.screen, properties))
            fail(kind.name + QStringLiteral(": the screen did not open"));
        // A list in a tab is shown once its tab is the current one.
        if (!kind.tab.isEmpty()) {
            QQuickItem *tab = app.waitForShown(kind.tab, 10000);
            if (!tab || !AppWindow::waitUntilAtRest(tab))
                fail(kind.name + QStringLiteral(": no tab ") + kind.tab);
            app.click(tab);
        }
        QQuickItem *view = app.waitForShown(kind.view, 10000);
        if (!view)
            fail(kind.name + QStringLiteral(": no view ") + kind.view);
        std::function<int()> count;
        auto *sections = view->property("model").value<QObject *>();
        if (kind.section >= 0 && sections && sections->property("sections").isValid()) {
            count = [sections, at = kind.section] {
                const QVariantList lists = sections->property("sections").toList();
                QObject *list = at < lists.size() ? lists.at(at).value<QObject *>() : nullptr;
                return list ? list->property("count").toInt() : 0;
            };
        } else if (kind.counter.endsWith(QLatin1Char('_'))) {
            count = [view, prefix = kind.counter] { return cardsIn(view, prefix); };
        } else {
            QQuickItem *counter = kind.counter.isEmpty() ? view : app.find(kind.counter);
            count = [counter] { return counter->property("count").toInt(); };
        }
        if (!QTest::qWaitFor([&] { return count() > 0; }, 10000))
            fail(kind.name + QStringLiteral(": nothing loaded"));
        if (parser.isSet(shotsOption)) {
            QTest::qWait(1000);
            app.window->grabWindow().save(parser.value(shotsOption) + QLatin1Char('/') + kind.name + QStringLiteral(".png"));
        }
        const Scroll scroll = scrollThrough(app.window, view, count);
        results.append({kind.name, scroll});
        out << kind.name << ": " << scroll.loaded << " rows in " << scroll.seconds << " s, " << scroll.frameMs.size()
            << " frames, p95 " << scroll.p(0.95) << " ms, p99 " << scroll.p(0.99) << ", max " << scroll.p(1.0) << "; "
            << scroll.kbPerRow() << " kB per loaded row (malloc " << scroll.mallocPerRow() << ", after a JS collection "
            << scroll.collectedPerRow() << "); after the first fifth " << scroll.steadyKbPerRow() << " kB a row (malloc "
            << scroll.steadyMallocPerRow() << ")" << Qt::endl;
        if (parser.isSet(exitOption)) {
            server.stop();
            listening.join();
            std::exit(0);
        }
        navigator->pop(app.currentPage());
        (void)QTest::qWaitFor([&] { return app.currentPageName() == QLatin1String("AdminDashboardPage") && app.isSettled(); }, 5000);
        serving = nullptr;
        QTest::qWait(300);
    }

    const Scroll bareAfter = scrollBareList(app);
    out << "bare list again: " << bareAfter.frameMs.size() << " frames, p95 " << bareAfter.p(0.95) << " ms, p99 "
        << bareAfter.p(0.99) << ", max " << bareAfter.p(1.0) << Qt::endl;
    const double bare95 = (bareBefore.p(0.95) + bareAfter.p(0.95)) / 2;
    const double bare99 = (bareBefore.p(0.99) + bareAfter.p(0.99)) / 2;
    const double bareMax = (bareBefore.p(1.0) + bareAfter.p(1.0)) / 2;

    ReportTable table(argc, argv,
                      {"list", "p95", "p99", "longest frame", "kB per loaded row (of it malloc)",
                       "after a JS collection", "after the first fifth (of it malloc)"});
    for (const Result &result : std::as_const(results)) {
        const Scroll &s = result.scroll;
        table.addRow({result.name.toStdString(), ReportTable::number(s.p(0.95) / bare95, 2) + "x",
                      ReportTable::number(s.p(0.99) / bare99, 2) + "x", std::to_string(qRound(s.p(1.0))) + " ms",
                      ReportTable::number(s.kbPerRow(), 2) + " (" + ReportTable::number(s.mallocPerRow(), 2) + ")",
                      ReportTable::number(s.collectedPerRow(), 2),
                      ReportTable::number(s.steadyKbPerRow(), 2) + " (" + ReportTable::number(s.steadyMallocPerRow(), 2) + ")"});
    }
    table.addNote("Ratios to the bare list (the mean of its runs before and after): p95 " + ReportTable::number(bare95)
                  + " ms, p99 " + ReportTable::number(bare99) + " ms, longest " + ReportTable::number(bareMax) + " ms.");
    out.flush();
    table.print();

    server.stop();
    listening.join();
    const bool allLoaded = std::all_of(results.cbegin(), results.cend(), [](const Result &r) { return r.scroll.loaded >= g_rows; });
    return allLoaded ? 0 : 1;
}
