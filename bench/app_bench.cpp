// Speed and weight of the application window against a bare Qt Quick Controls Material
// window (one tool bar and a button) built in this tree and measured the same way, in
// the same run, alternating runs. Run by hand under the display it is given, e.g.
//
//   xvfb-run -s "-screen 0 1280x800x24" build-tests/bench/bench_app
//
// It starts the demo backend on a free loopback port and, for each figure, child
// processes of itself: one that runs the application on that backend and one that runs
// the bare window. Printed, each as the median of the runs and as a ratio to the bare
// window: time to the first frame, peak memory on the guest home, CPU a second with the
// countdown running, the longest frame at the splash-to-home switch, and the time the
// interface thread is blocked when a question page opens (text and picture; video, and the
// window's first video apart), and
// the same for every other screen of a guest, a learner and an administrator (the longest
// stall of each screen's opening, printed per screen, and the worst of them).
// `--qml-from <source folder>` makes the application's child read the module's QML
// files from that source tree instead of its own (to compare with another revision's
// screens). OVIK_BENCH_SCREENS=<name,...> limits the screens rows to those screens, and
// OVIK_BENCH_TRACE (see tracing()) shows what each figure is made of. A benchmark, not a
// test: it asserts nothing about speed.

#include "endpoints/app_url.h"
#include "heartbeat.h"
#include "report_table.h"
#include "my_app.h"
#include "screens/home/admin_dashboard_state.h"
#include "screens/quiz/quiz_overview_state.h"
#include "screens/quiz/quiz_session.h"
#include "source_tree_interceptor.h"
#include "test_support.h"
#include "utils/app_navigator.h"
#include "utils/banner_host.h"
#include "view_model/quiz/user_quiz_view_model.h"
#include "view_model/signin/auth_view_model.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <QCoro/QCoroTask>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

// The program plays two parts, chosen by the --child option. As the driver, main() prepares a data
// folder, starts the backend on it and calls runOnce() for the application and the bare window in
// turn. As a child, runChild() loads one of the two windows, drives it through one scenario and
// prints its figures through say(). Standard output is the channel between them: runOnce() parses
// "key value" lines into a hash, and main() collects the hashes per scenario and takes medians. A
// key therefore has to be spelt the same in runChild() and in the driver's table of figures.
Q_IMPORT_QML_PLUGIN(OvikPlugin)

namespace {

// Shared by prepareData(), which writes the quiz set and its questions under this id, and by the
// child, which loads it. It must not be an id the demo catalogue already uses.
constexpr qint64 kQuizSetId = 910;
// Both the length of the measured time and the divisor of the result, so it can change without
// touching the formula.
constexpr int kCountdownSeconds = 10;
// Openings of a page within one child. With 4, the sorted element at index 4 / 2 = 2 is reported:
// 40, 12, 14, 13 sorts to 12, 13, 14, 40 and gives 14, so one slow opening does not set the
// figure.
constexpr int kPageOpenings = 4;

// Used by the driver and the children alike. In a child, exit code 1 is what makes runOnce() stop
// the whole benchmark and show the child's message. Being noreturn, it also lets runChild() end on
// a call to it without a return value.
[[noreturn]] void fail(const QString &why)
{
    QTextStream(stderr) << "bench: " << why << Qt::endl;
    std::exit(1);
}

Json readJson(const QString &path)
{
    std::ifstream in(path.toStdString());
    if (!in)
        fail(QStringLiteral("cannot read ") + path);
    return Json::parse(in);
}

void writeJson(const QString &path, const Json &value)
{
    std::ofstream out(path.toStdString());
    out << value.dump(2);
}

// In a child this is how a figure reaches the driver. Qt::endl flushes, which matters for
// "first-frame": the driver stamps that line when it arrives, so a buffered line would be timed
// too late. Diagnostics go to stderr to stay out of the parsed output.
void say(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

// OVIK_BENCH_TRACE set: each child tells on stderr what the figures are made of (every
// stall over 12 ms and when it ended, each opening's own time and CPU, the start-up's
// steps and the switch's frames); "first" ends a child at its first frame.
bool tracing()
{
    // Read once per process. The variable reaches the children because runOnce() starts them with
    // a copy of the driver's environment.
    static const bool on = qEnvironmentVariableIsSet("OVIK_BENCH_TRACE");
    return on;
}

// ---- the bare window ------------------------------------------------------------------

const char *const kBareQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1280; height: 800; visible: true
    property int seconds: 3000
    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: BarePage { objectName: "BareFirst" }
    }
    component BarePage: Page {
        header: ToolBar { Label { anchors.centerIn: parent; text: "Bare window" } }
        Button { anchors.centerIn: parent; text: "Button" }
    }
    Component { id: second; BarePage { objectName: "BareSecond" } }
    Component {
        id: ticking
        Page {
            objectName: "BareTicking"
            header: ToolBar { Label { anchors.centerIn: parent; text: Math.floor(seconds / 60) + ":" + seconds % 60 } }
            Button { anchors.centerIn: parent; text: "Button" }
        }
    }
    Timer { interval: 1000; repeat: true; running: true; onTriggered: seconds = seconds - 1 }
    function replaceWithSecond() { stack.replace(second) }
    function pushSecond() { stack.push(second) }
    function popPage() { stack.pop() }
    function showTicking() { stack.replace(ticking) }
}
)";

// ---- measuring inside a child -----------------------------------------------------------

qint64 cpuMs()
{
    // User and system time of the whole process, so the render thread's work counts too. Seconds
    // and microseconds are added separately before the division: 1 s 700000 us of user and 0 s
    // 450000 us of system time give 1000 + 1150 = 2150 ms.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The high-water mark of resident memory, so a peak reached during start-up still shows when this
// is called at the end. Gives -1 when the file or the line cannot be read.
qint64 peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go, because files under /proc report a size of zero and a loop until atEnd()
    // could stop at once. From "VmHWM:   123456 kB", mid(6) drops the label and the first word
    // left is 123456.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Waits in the event loop until `done` holds, at most `timeoutMs`. The loop sleeps between
// events (the condition is looked at every 2 ms), so the child's CPU is the window's own.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    // Checked before a loop is started, so a condition that already holds costs no waiting.
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    // A coarse timer may be off by some per cent of its interval; the precise type keeps the polls
    // near 2 ms, which the splash scenario relies on to date the last turn of the event loop.
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(2);
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The condition is tested before the clock, so one that comes true on the very poll that
        // passes the limit still counts as held.
        held = done();
        if (held || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return held;
}

// Lets the event loop run for a fixed time, with no condition to end it early: timers, animations
// and queued signals of the window go on meanwhile. Blocking the thread with a sleep would itself
// be the stall that is being measured.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest time the event loop went without turning during `action` and the
// `watchMs` after it.
qint64 longestStall(const std::function<void()> &action, int watchMs)
{
    Heartbeat heartbeat;
    // What was already queued gets 20 ms to run before the measurement restarts, so that it is not
    // charged to the action.
    spin(20);
    heartbeat.restart();
    // The trace gives times relative to this point, so "+0" is the moment just before the action.
    const qint64 before = heartbeat.elapsed();
    if (tracing()) {
        heartbeat.onGap = [before](qint64 gap, qint64 endedAt) {
            if (gap > 12)
                QTextStream(stderr) << "  stall " << gap << " ms ending at +" << (endedAt - before) << Qt::endl;
        };
    }
    // The thread's CPU clock stands still while the thread waits. Set beside the wall time it
    // tells work from waiting: an action of 40 ms with 12 ms of CPU spent about 28 ms blocked on
    // something else.
    timespec cpuBefore{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    action();
    timespec cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    // The action's own synchronous part blocks the loop as well.
    if (tracing())
        QTextStream(stderr) << "  action " << (heartbeat.elapsed() - before) << " ms, cpu "
                            << ((cpuAfter.tv_sec - cpuBefore.tv_sec) * 1000 + (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1000000) << " ms" << Qt::endl;
    // Ends the gap that the action made, right after it returned. The stalls of the following
    // watchMs are then counted apart from it: an action of 30 ms followed by a stall of 18 ms is
    // meant to give 30, not their sum.
    heartbeat.beatNow();
    spin(watchMs);
    return heartbeat.longest();
}

// Frame intervals of a window from now on, the longest over the watched time.
qint64 longestFrame(QQuickWindow *window, const std::function<void()> &action, int watchMs)
{
    // The first interval runs from here to the first swap, so it takes in the action itself. With
    // swaps at 40, 56 and 120 ms the intervals are 40, 16 and 64, and the result is 64. A window
    // that swaps no frame gives 0, and the time after the last swap is not counted.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    // The direct connection runs the lambda in the thread that emits the signal, which is the
    // render thread under the threaded render loop. A queued one would record when the interface
    // thread got round to it instead of when the frame was swapped.
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }, Qt::DirectConnection);
    action();
    spin(watchMs);
    // The lambda refers to locals of this function, so the connection must not outlast it.
    QObject::disconnect(connection);
    return longest;
}

// Finds the stack by its objectName, which the bare window sets to the same value; that is why the
// helpers below serve both windows. Null when there is no such item.
QQuickItem *pageStack(QQuickWindow *window)
{
    return window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
}

// The objectName of the page on top, or an empty string while there is no stack or no page.
// Callers use the empty result as "not there yet".
QString currentPageName(QQuickWindow *window)
{
    QQuickItem *stack = pageStack(window);
    auto *page = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
    return page ? page->objectName() : QString();
}

// StackView's busy is true while a transition runs. A missing stack counts as not settled, so a
// waitFor() on this goes on waiting rather than passing too early.
bool settled(QQuickWindow *window)
{
    QQuickItem *stack = pageStack(window);
    return stack && !stack->property("busy").toBool();
}

// How long this process has lived, in ms (10 ms steps), for the start-up trace.
qint64 processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The second field, the program's name, stands in brackets and may itself hold spaces or
    // brackets, so the split begins after the last ')' and the space behind it. The list then
    // starts at field 3, which puts field 22, the start time, at index 19.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 startTicks = fields.value(19).toLongLong();
    timespec now{};
    // The start time counts clock ticks since boot, including time suspended, so it is compared
    // with CLOCK_BOOTTIME. At 100 ticks a second, a start at tick 123456 is 1234560 ms; read at
    // 1234900 ms, the age is 340 ms.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

// The body of a child: build the engine, sign in if the role needs it, load the window, wait for
// its first frame, then run one scenario's branch, which prints its figures and returns 0. The
// bare window takes the same path with the application's steps left out, so both are timed by the
// same code.
int runChild(const QString &kind, const QString &scenario, const QString &origin, const QString &qmlFrom)
{
    if (tracing())
        QTextStream(stderr) << "  child entered at " << processAgeMs() << " ms" << Qt::endl;
    const bool bare = kind == QLatin1String("bare");
    QQmlApplicationEngine engine;
    std::unique_ptr<SourceTreeInterceptor> interceptor;
    std::unique_ptr<SandboxedStores> stores;
    if (!bare) {
        // The origin is set before the engine is configured, the login runs or the QML loads, so
        // that these already find the demo backend's address.
        if (!AppUrl::setBaseForTesting(origin))
            fail(QStringLiteral("bad origin ") + origin);
        stores = std::make_unique<SandboxedStores>();
        MyApp::configureEngine(engine);
        if (!qmlFrom.isEmpty()) {
            interceptor = std::make_unique<SourceTreeInterceptor>(qmlFrom);
            // The engine does not take ownership of an interceptor, so the unique_ptr at function
            // level keeps it for as long as pages are loaded, which goes on through the scenario.
            // It must be added before load(), or Main.qml would come from the built-in module.
            engine.addUrlInterceptor(interceptor.get());
        }
    }

    // "screens-" is 8 characters long, so "screens-admin" gives "admin". For the other scenarios
    // the role stays empty, which later skips the screens branch.
    const QString role = scenario.startsWith(QLatin1String("screens-")) ? scenario.mid(8) : QString();
    if (!bare && (role == QLatin1String("learner") || role == QLatin1String("admin"))) {
        // Signed in before the window loads: the splash then opens the role's home.
        BannerHost banners;
        QObject context(&banners);
        UserViewModel user;
        AuthViewModel auth(&user);
        const bool admin = role == QLatin1String("admin");
        // Blocks, with the event loop turning, until the login coroutine is done, so the local
        // objects it uses outlive it. They go at the end of this block and are not handed to the
        // window.
        QCoro::waitFor(auth.login(Json{{"email", admin ? "admin@ovik.test" : "minjun@ovik.test"},
                                       {"password", admin ? "Admin#2024" : "Learner#2024"}},
                                  &context));
        if (auth.userState().status != Status::COMPLETED)
            fail(QStringLiteral("the login failed"));
    }

    QQuickWindow *window = nullptr;
    bool firstFrame = false;
    // Connected before load(), because the signal comes while the QML is being loaded. If the root
    // object cannot be created the signal carries null, window stays null, and the check after
    // loading reports it.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, [&](QObject *object) {
        window = qobject_cast<QQuickWindow *>(object);
        if (!window)
            return;
        if (tracing())
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
                // One line for the first swap, printed from the thread that made it. The later
                // "first frame seen" line shows how long the interface thread took to notice.
                static bool once = false;
                if (!once) {
                    once = true;
                    QTextStream(stderr) << "  swapped at " << processAgeMs() << " ms (render thread)" << Qt::endl;
                }
            }, Qt::DirectConnection);
        // Queued, so the lambda runs in the interface thread: firstFrame is written and read by
        // that thread alone, and the driver's figure includes the time until the event loop turns
        // again after the first swap. The delivery needs a running loop, which the waitFor() below
        // provides.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&firstFrame] {
            if (!firstFrame) {
                firstFrame = true;
                say(QStringLiteral("first-frame"));
            }
        }, Qt::QueuedConnection);
    });
    QElapsedTimer loadClock;
    loadClock.start();
    if (tracing())
        QTextStream(stderr) << "  load begins at " << processAgeMs() << " ms" << Qt::endl;
    if (bare)
        engine.loadData(kBareQml);
    else
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    if (tracing())
        QTextStream(stderr) << "  load " << loadClock.elapsed() << " ms" << Qt::endl;
    if (!window)
        fail(QStringLiteral("no window"));
    if (!waitFor([&] { return firstFrame; }, 20000))
        fail(QStringLiteral("no first frame"));
    if (tracing())
        QTextStream(stderr) << "  first frame seen at " << processAgeMs() << " ms" << Qt::endl;
    // Ends the process at once, without destructors, so the start-up can be looked at alone. The
    // exit code is 0 and the driver takes it as a normal run; the figures this child did not print
    // count as -1.
    if (qEnvironmentVariable("OVIK_BENCH_TRACE") == QLatin1String("first"))
        std::_Exit(0);

    if (scenario == QLatin1String("startup")) {
        // The bare window waits as long as the splash does, then changes its page.
        qint64 switchFrame = 0;
        if (bare) {
            spin(2000);
            // The page change lies inside the watched time, so the frame that is held up by
            // building the second page is the one that stands out.
            switchFrame = longestFrame(window, [&] { QMetaObject::invokeMethod(window, "replaceWithSecond"); }, 700);
        } else {
            // The frames from the splash's last moments to the settled home.
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            // Set once the page has changed. Until then frames only move "last" forward, so slow
            // frames of the splash itself do not enter the figure.
            bool switching = false;
            const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
                const qint64 now = clock.elapsed();
                if (switching)
                    switchFrame = std::max(switchFrame, now - last);
                if (switching && tracing())
                    QTextStream(stderr) << "  switch frame " << (now - last) << " ms" << Qt::endl;
                last = now;
            }, Qt::DirectConnection);
            // The splash draws nothing while it waits, so the switch begins at the later of
            // its last frame and the last turn of the event loop before the page changed.
            qint64 lastTurn = 0;
            // Polled by waitFor() about every 2 ms. While the splash is still there, or no page
            // has a name yet, each poll moves lastTurn on; when the interface thread is blocked by
            // building the home, it stays where it was.
            const auto pastSplash = [&] {
                const QString name = currentPageName(window);
                const bool past = !name.isEmpty() && name != QLatin1String("FlashScreen");
                if (!past)
                    lastTurn = clock.elapsed();
                return past;
            };
            if (!waitFor(pastSplash, 10000))
                fail(QStringLiteral("the splash did not end"));
            switching = true;
            if (tracing())
                QTextStream(stderr) << "  page changed " << (clock.elapsed() - std::max(last, lastTurn)) << " ms after the last frame or turn" << Qt::endl;
            // Suppose the splash drew last at 400 ms, was last polled at 2010 and the change is
            // seen at 2050. The gap is 2050 - 2010 = 40 ms, not 1650. A first frame of the home at
            // 2075 is then measured from 2010 as well, and gives 65.
            last = std::max(last, lastTurn);
            switchFrame = std::max(switchFrame, clock.elapsed() - last);
            waitFor([&] { return settled(window); }, 5000);
            spin(300);
            QObject::disconnect(connection);
            // Checked after the wait, whose own result is not used: a splash that led to another
            // page would make the figures describe the wrong screen.
            if (!currentPageName(window).contains(QLatin1String("Home")))
                fail(QStringLiteral("the splash opened ") + currentPageName(window));
        }
        // Gives the page that is now shown time to finish what it loads late before the memory is
        // read. Both windows wait equally long.
        spin(1500);
        say(QStringLiteral("switch-longest-frame %1").arg(switchFrame));
        say(QStringLiteral("peak-rss-kb %1").arg(peakRssKb()));
        return 0;
    }

    if (!role.isEmpty()) {
        // Each screen the role reaches, opened from its home as its navigator does.
        struct Screen
        {
            // Serves three purposes: the route given to the navigator, the objectName expected on
            // top after the opening, and the last part of the printed key.
            QString name;
            QVariantMap properties;
        };
        // A screen that needs what only its caller makes (the folder list its view model)
        // is opened through that caller: a tap on the dashboard's tile.
        const QHash<QString, QString> dashboardTiles{{QStringLiteral("FolderManagementScreen"), QStringLiteral("folders")}};
        const QVariantMap learner{{QStringLiteral("email"), QStringLiteral("minjun@ovik.test")},
                                  {QStringLiteral("isAdmin"), false}, {QStringLiteral("userId"), 2},
                                  {QStringLiteral("fullName"), QStringLiteral("Minjun")}};
        // Takes the base map by value, so the shared learner map is not changed by the screens
        // that add a folder to it. Where both maps have a key, the second one wins.
        const auto with = [](QVariantMap base, const QVariantMap &more) {
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                base.insert(it.key(), it.value());
            return base;
        };
        // Here the folder's id is a string; GuestFolderContentPage is given a number and so has a
        // map of its own.
        const QVariantMap folder{{QStringLiteral("folderId"), QStringLiteral("1")},
                                 {QStringLiteral("folderName"), QStringLiteral("EPS-TOPIK Reading")}};
        QList<Screen> screens;
        if (bare) {
            // One page stands for the bare window whatever the role. Its name makes the key
            // "blocked-ms-bare", which main() looks up for the comparison.
            screens << Screen{QStringLiteral("bare"), {}};
        } else if (role == QLatin1String("guest")) {
            screens << Screen{QStringLiteral("LoginPage"), {}} << Screen{QStringLiteral("RegisterPage"), {}}
                    << Screen{QStringLiteral("ForgotPasswordPage"), {}} << Screen{QStringLiteral("ContactUsPage"), {}}
                    << Screen{QStringLiteral("EPSSectionPage"), {}}
                    << Screen{QStringLiteral("GuestFolderContentPage"),
                              {{QStringLiteral("folderId"), 1}, {QStringLiteral("folderName"), QStringLiteral("EPS-TOPIK Reading")}}}
                    << Screen{QStringLiteral("FreeForLoginPage"), folder};
        } else if (role == QLatin1String("learner")) {
            screens << Screen{QStringLiteral("EPSSectionPage"), learner}
                    << Screen{QStringLiteral("UserFolderDetailsPage"), with(learner, folder)}
                    << Screen{QStringLiteral("FreeForLoginPage"), with(learner, folder)}
                    << Screen{QStringLiteral("UserNoticeScreen"), {}} << Screen{QStringLiteral("ContactUsPage"), {}};
        } else {
            screens << Screen{QStringLiteral("FolderManagementScreen"), {}}
                    << Screen{QStringLiteral("FolderDetailScreen"),
                              {{QStringLiteral("folder"), QVariantMap{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("EPS-TOPIK Reading")}}}}}
                    << Screen{QStringLiteral("QuizSetDetailPage"),
                              {{QStringLiteral("quizSetId"), 1}, {QStringLiteral("quizSetName"), QStringLiteral("Reading set")}}}
                    << Screen{QStringLiteral("UserManagementScreen"), {}} << Screen{QStringLiteral("GiveAccessPage"), {}}
                    << Screen{QStringLiteral("GrantAccessFilesPage"),
                              {{QStringLiteral("userId"), 2}, {QStringLiteral("fullName"), QStringLiteral("Minjun")},
                               {QStringLiteral("email"), QStringLiteral("minjun@ovik.test")}, {QStringLiteral("isAdmin"), false}}}
                    << Screen{QStringLiteral("AdminNoticeScreen"), {}}
                    << Screen{QStringLiteral("UserHomePage"),
                              {{QStringLiteral("fullName"), QStringLiteral("Admin")}, {QStringLiteral("image"), QString()},
                               {QStringLiteral("isAdmin"), true}, {QStringLiteral("fromAdmin"), true},
                               {QStringLiteral("email"), QStringLiteral("admin@ovik.test")}}};
        }
        if (!bare) {
            // The home must be on top before its transition can be waited for, hence two waits. A
            // role's home is recognised by "Home" or "Dashboard" in its name.
            if (!waitFor([&] { return currentPageName(window).contains(QLatin1String("Home")) || currentPageName(window).contains(QLatin1String("Dashboard")); }, 10000)
                || !waitFor([&] { return settled(window); }, 5000))
                fail(QStringLiteral("no home page: ") + currentPageName(window));
            // Leaves the home time for work it does after showing, which would otherwise fall into
            // the first opening.
            spin(500);
        }
        AppNavigator *screenNavigator = bare ? nullptr : AppNavigator::forContext(window);
        // Kept in full and compared exactly after each return. A test for "Home" would not do, as
        // a measured screen such as UserHomePage has that in its name too.
        const QString home = currentPageName(window);
        qint64 worst = 0;
        // An unset variable gives an empty list, which means no limit. The bare page is not
        // subject to the list, so there is a value to compare with in any case.
        const QStringList pickedScreens = qEnvironmentVariable("OVIK_BENCH_SCREENS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const Screen &screen : std::as_const(screens)) {
            if (!bare && !pickedScreens.isEmpty() && !pickedScreens.contains(screen.name))
                continue;
            QList<qint64> stalls;
            for (int i = 0; i < kPageOpenings; ++i) {
                if (bare) {
                    stalls << longestStall([&] { QMetaObject::invokeMethod(window, "pushSecond"); }, 600);
                    QMetaObject::invokeMethod(window, "popPage");
                } else {
                    const QString tile = dashboardTiles.value(screen.name);
                    // Looked up anew for each opening, while the home is on top. The dashboard
                    // state is needed just for screens opened by a tile, so a home without one is
                    // accepted for the others.
                    QObject *homePage = pageStack(window)->property("currentItem").value<QObject *>();
                    auto *dashboard = homePage ? homePage->findChild<AdminDashboardState *>() : nullptr;
                    if (!tile.isEmpty() && !dashboard)
                        fail(QStringLiteral("no dashboard to open ") + screen.name);
                    stalls << longestStall([&] {
                        if (tile.isEmpty())
                            screenNavigator->push(screen.name, screen.properties);
                        else
                            dashboard->activate(tile, homePage);
                    }, 600);
                    // Looked at after the 600 ms of watching, so a page that comes a little late
                    // still counts.
                    if (currentPageName(window) != screen.name) {
                        // A screen that needs what only its caller hands it is not measured.
                        QTextStream(stderr) << screen.name << " did not open (" << currentPageName(window) << ")" << Qt::endl;
                        // The openings so far are dropped and -1 is printed for the screen. It
                        // cannot raise the worst figure, which starts at 0.
                        stalls = {-1};
                        break;
                    }
                    waitFor([&] { return settled(window); }, 5000);
                    spin(300);
                    screenNavigator->popToFirst();
                    // The next opening has to start from the same state: the home on top and no
                    // transition running, otherwise the closing animation would be measured with
                    // it.
                    waitFor([&] { return currentPageName(window) == home && settled(window); }, 5000);
                }
                spin(200);
            }
            std::sort(stalls.begin(), stalls.end());
            const qint64 typical = stalls.at(stalls.size() / 2);
            // The worst of the screens' typical openings, not the single longest stall seen.
            worst = std::max(worst, typical);
            say(QStringLiteral("blocked-ms-%1 %2").arg(screen.name).arg(typical));
        }
        say(QStringLiteral("blocked-ms %1").arg(worst));
        return 0;
    }

    // The quiz scenarios start from the settled home (the splash is waited out).
    // The overview holds the session, as it does after the loading page.
    QuizSession *quizSession = nullptr;
    UserQuizViewModel *session = nullptr;
    AppNavigator *navigator = nullptr;
    if (!bare) {
        if (!waitFor([&] { return currentPageName(window).contains(QLatin1String("Home")) && settled(window); }, 10000))
            fail(QStringLiteral("no home page"));
        navigator = AppNavigator::forContext(window);
        quizSession = new QuizSession;
        session = quizSession->viewModel();
        // The quiz is loaded before the overview is pushed, so the page is handed a session that
        // is ready and the network is not part of the later figures.
        QCoro::waitFor(session->loadQuizSet(kQuizSetId));
        if (session->status() != QuizLoadStatus::ready)
            fail(QStringLiteral("the quiz did not load: ") + session->errorMessageText());
        navigator->push(QStringLiteral("UserQuizOverviewPage"),
                        {{QStringLiteral("quizSetId"), kQuizSetId}, {QStringLiteral("quizSetName"), QStringLiteral("Benchmark quiz")},
                         {QStringLiteral("folderId"), QStringLiteral("1")}, {QStringLiteral("folderName"), QStringLiteral("Bench")},
                         {QStringLiteral("userEmail"), QStringLiteral("guest")}, {QStringLiteral("isAdmin"), false},
                         {QStringLiteral("fullName"), QStringLiteral("Guest")},
                         {QStringLiteral("session"), QVariant::fromValue(quizSession)}});
        // Both conditions matter: the page's name changes while the transition still runs, and the
        // next steps need it finished.
        if (!waitFor([&] { return currentPageName(window) == QLatin1String("UserQuizOverviewPage") && settled(window); }, 10000))
            fail(QStringLiteral("no overview"));
        // What the overview sets up once it shows (the media a video question waits for)
        // blocks it, if anything does.
        if (tracing())
            QTextStream(stderr) << "  overview, longest stall once shown: " << longestStall([] {}, 1000) << " ms" << Qt::endl;
    }
    QuizOverviewState *overview = nullptr;
    if (!bare) {
        auto *page = pageStack(window)->property("currentItem").value<QQuickItem *>();
        // This pointer is used again for each opening in the question scenarios. It stays valid
        // because the question page lies above the overview in the stack, and going back returns
        // to that same overview.
        overview = page->findChild<QuizOverviewState *>();
        if (!overview)
            fail(QStringLiteral("no overview state"));
        // The attempt starts (and with it the countdown) and the first number opens.
        overview->start();
        if (!waitFor([&] { return currentPageName(window) == QLatin1String("QuizQuestionPage") && settled(window); }, 10000))
            fail(QStringLiteral("no question page"));
    }

    if (scenario == QLatin1String("countdown")) {
        if (bare)
            QMetaObject::invokeMethod(window, "showTicking");
        // Lets the page change finish, so the measured seconds hold the ticking label and not the
        // transition.
        spin(1500);
        const qint64 before = cpuMs();
        spin(kCountdownSeconds * 1000);
        // For example, 235 ms of CPU over the 10 seconds is printed as 23.50.
        say(QStringLiteral("cpu-ms-per-second %1").arg(double(cpuMs() - before) / kCountdownSeconds, 0, 'f', 2));
        return 0;
    }

    if (scenario == QLatin1String("question-picture") || scenario == QLatin1String("question-video")) {
        // Numbers follow the order in which prepareData() adds the questions: 1 has the picture, 2
        // the video. Reordering them there changes what is measured here.
        const int number = scenario == QLatin1String("question-picture") ? 1 : 2;
        QList<qint64> stalls;
        for (int i = 0; i < kPageOpenings; ++i) {
            if (bare) {
                stalls << longestStall([&] { QMetaObject::invokeMethod(window, "pushSecond"); }, 600);
                QMetaObject::invokeMethod(window, "popPage");
            } else {
                // Back to the overview, then a tap on the number opens its page.
                Q_EMIT navigator->navigationRequested(AppNavigator::Operation::Pop, QString(), {}, nullptr);
                waitFor([&] { return currentPageName(window) == QLatin1String("UserQuizOverviewPage") && settled(window); }, 5000);
                spin(200);
                stalls << longestStall([&] { overview->openNumber(number); }, 600);
                if (currentPageName(window) != QLatin1String("QuizQuestionPage"))
                    fail(QStringLiteral("the question page did not open"));
            }
            waitFor([&] { return settled(window); }, 5000);
            spin(200);
        }
        // The first opening of the window apart: it alone may set up what later ones reuse.
        say(QStringLiteral("blocked-first-ms %1").arg(stalls.constFirst()));
        std::sort(stalls.begin(), stalls.end());
        say(QStringLiteral("blocked-ms %1").arg(stalls.at(stalls.size() / 2)));
        return 0;
    }
    fail(QStringLiteral("unknown scenario ") + scenario);
}

// ---- the driver -------------------------------------------------------------------------

// A copy of the demo data with one free quiz set: 1 a question with a picture and
// picture choices, 2 one with a video, 3 text alone.
void prepareData(const QString &dataDir)
{
    // The changes are made to a copy in the driver's temporary folder, so the demo data in the
    // source tree stays as it is. A failed copy throws and ends the benchmark.
    std::filesystem::copy(OVIK_DEMO_DATA_DIR, dataDir.toStdString(), std::filesystem::copy_options::recursive);
    const QString cataloguePath = dataDir + QStringLiteral("/catalogue.json");
    Json catalogue = readJson(cataloguePath);
    // The 50 minutes are 3000 seconds, the number the bare window counts down from, so both show a
    // countdown of the same length.
    catalogue["quiz_sets"].push_back(Json{{"id", kQuizSetId}, {"folder_id", 1}, {"name", "Benchmark quiz"},
                                          {"description", nullptr}, {"icon", nullptr}, {"access_type", "all"},
                                          {"status", "published"}, {"duration_minutes", 50}, {"passing_score", 60},
                                          {"created_at", "2024-01-01 00:00:00"}});
    writeJson(cataloguePath, catalogue);
    const QString questionsPath = dataDir + QStringLiteral("/questions.json");
    Json questions = readJson(questionsPath);
    // Appends one question to the loaded document; nothing reaches the disk until writeJson()
    // below. With a null file the "question_file" key is left out altogether instead of being
    // written as null.
    const auto add = [&](int id, const char *text, const char *file, Json choices) {
        Json question{{"id", id}, {"quiz_set_id", kQuizSetId}, {"question_type", "Reading"}, {"question", text},
                      {"choices", std::move(choices)}, {"correct_answer", "A"}};
        if (file)
            question["question_file"] = file;
        questions["questions"].push_back(question);
    };
    add(9101, "Look at the sign and choose.", "media/sign-helmet.png",
        Json::array({{{"text", "Helmet"}, {"file", "media/choice-apple.png"}}, {{"text", "Gloves"}, {"file", "media/choice-milk.png"}},
                     {{"text", "Boots"}, {"file", "media/choice-bread.png"}}, {{"text", "Mask"}, {"file", "media/choice-fish.png"}}}));
    add(9102, "Watch the video and choose.", "media/video-safety.mp4",
        Json::array({{{"text", "a"}}, {{"text", "b"}}, {{"text", "c"}}, {{"text", "d"}}}));
    add(9103, "Read and choose.", nullptr, Json::array({{{"text", "a"}}, {{"text", "b"}}, {{"text", "c"}}, {{"text", "d"}}}));
    writeJson(questionsPath, questions);
}

// One row of the report. The scenario selects the runs and the key selects the value within each
// run, so several rows can draw on the same children: three come from "startup" and two from
// "question-video".
struct Figure
{
    const char *title;
    const char *scenario;
    const char *key; // "" for the time to the first frame
    const char *unit;
};

// Sorts its own copy. For an even count it gives the upper of the two middle values, so 1, 2, 3, 4
// gives 3, and for an empty list 0. A value of -1 for a missing figure is sorted in like any
// other.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Runs one child of a scenario; gives what it printed ("key value" lines), with the
// time from its start to its first frame under "first-frame".
QHash<QString, double> runOnce(const QString &self, const QString &kind, const QString &scenario, const QString &origin,
                               const QString &qmlFrom, const QString &cacheDir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // One cache folder, given by the driver, serves the children of both kinds, which keeps the
    // user's own cache out of the figures and lets the QML disk cache carry over from run to run.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheDir);
    child.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--child"), kind, QStringLiteral("--scenario"), scenario, QStringLiteral("--origin"), origin};
    if (!qmlFrom.isEmpty())
        args << QStringLiteral("--qml-from") << qmlFrom;
    QElapsedTimer clock;
    // Started before the process is, so the first-frame figure includes creating the process and
    // loading its libraries.
    clock.start();
    child.start(self, args);
    QHash<QString, double> values;
    QByteArray pending;
    // Goes on after the child has ended for as long as output is left, so the lines printed just
    // before the exit are not lost.
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(20);
        // Output arrives in arbitrary pieces. Bytes without a newline stay in pending until the
        // rest of their line has come.
        pending += child.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(newline)).trimmed();
            pending.remove(0, newline + 1);
            // This line carries no value; the time at which it arrives is the value. That ties the
            // precision to how soon the driver reads it.
            if (line == QLatin1String("first-frame"))
                values.insert(line, double(clock.elapsed()));
            else if (line.count(QLatin1Char(' ')) == 1)
                values.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1, 1).toDouble());
        }
        // Covers the child's whole life. The administrator's 8 screens at 4 openings each wait at
        // least 20 + 600 + 300 + 200 ms per opening, about 36 s together; more screens or openings
        // bring a child nearer to this limit.
        if (clock.elapsed() > 120000) {
            child.kill();
            fail(QStringLiteral("a child took too long"));
        }
    }
    // The child's stderr is captured by QProcess and shown here alone, its last 800 characters,
    // when the child failed. Traces of a child that ends well are not passed on to the terminal.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(QStringLiteral("the %1 child failed: %2").arg(kind, QString::fromUtf8(child.readAllStandardError()).right(800)));
    return values;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();
    QCommandLineParser parser;
    const QCommandLineOption childOption(QStringLiteral("child"), QStringLiteral("internal"), QStringLiteral("kind"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"), QStringLiteral("internal"), QStringLiteral("name"));
    const QCommandLineOption originOption(QStringLiteral("origin"), QStringLiteral("internal"), QStringLiteral("url"));
    const QCommandLineOption qmlFromOption(QStringLiteral("qml-from"),
                                           QStringLiteral("Read the application's QML from this source tree."),
                                           QStringLiteral("folder"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each child (default 5)."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption onlyScenarios(QStringLiteral("only"),
                                           QStringLiteral("Run only these scenarios (comma-separated: startup, countdown, "
                                                          "question-picture, question-video, screens-guest, screens-learner, "
                                                          "screens-admin)."),
                                           QStringLiteral("list"));
    parser.addOptions({childOption, scenarioOption, originOption, qmlFromOption, runsOption, onlyScenarios});
    parser.addHelpOption();
    // Handles --help and rejects unknown options by ending the process, so the code below sees
    // valid option names.
    parser.process(app);
    if (parser.isSet(childOption))
        return runChild(parser.value(childOption), parser.value(scenarioOption), parser.value(originOption),
                        parser.value(qmlFromOption));

    // Holds the data, and later the cache, and is removed when main() returns. It is declared
    // before the backend, so it is destroyed after it: the folder is still there while the
    // backend's process object ends.
    QTemporaryDir work;
    const QString dataDir = work.filePath(QStringLiteral("data"));
    prepareData(dataDir);
    QProcess backend;
    // Port 0 lets the system choose a free port, which is known only from the line the backend
    // prints.
    backend.start(QStringLiteral(OVIK_DEMO_BACKEND), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                                       dataDir, QStringLiteral("--quiet")});
    if (!backend.waitForStarted() || !backend.waitForReadyRead(10000))
        fail(QStringLiteral("the demo backend did not start"));
    // The bracketed part of the pattern is the origin with its port; captured(1) takes it without
    // the words before it, in the form the children receive as --origin.
    const auto match = QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"))
                           .match(QString::fromUtf8(backend.readLine()));
    if (!match.hasMatch())
        fail(QStringLiteral("unexpected start-up line"));
    const QString origin = match.captured(1);
    const QString qmlFrom = parser.value(qmlFromOption);
    // Text that is not a number converts to 0 and is raised to 1, as are 0 and negative numbers,
    // so there is at least one run.
    const int runs = std::max(1, parser.value(runsOption).toInt());

    const Figure figures[] = {
        {"time to the first frame", "startup", "first-frame", "ms"},
        {"peak memory on the guest home", "startup", "peak-rss-kb", "kB"},
        {"longest frame at the splash-to-home switch", "startup", "switch-longest-frame", "ms"},
        {"CPU a second with the countdown running", "countdown", "cpu-ms-per-second", "ms"},
        {"interface thread blocked opening a text and picture question", "question-picture", "blocked-ms", "ms"},
        {"interface thread blocked opening a video question", "question-video", "blocked-ms", "ms"},
        {"interface thread blocked opening the window's first video question", "question-video", "blocked-first-ms", "ms"},
        {"interface thread blocked opening a guest's screen, the worst", "screens-guest", "blocked-ms", "ms"},
        {"interface thread blocked opening a learner's screen, the worst", "screens-learner", "blocked-ms", "ms"},
        {"interface thread blocked opening an administrator's screen, the worst", "screens-admin", "blocked-ms", "ms"},
    };
    QTextStream out(stdout);
    out << "each figure: median of " << runs << " alternating runs; ratio = application / bare window\n";
    // From scenario to its runs, and in each run from key to value. Both maps are filled in step,
    // one entry for each run.
    QHash<QString, QList<QHash<QString, double>>> appRuns;
    QHash<QString, QList<QHash<QString, double>>> bareRuns;
    const QString cache = work.filePath(QStringLiteral("cache"));
    QStringList scenarios{QStringLiteral("startup"), QStringLiteral("countdown"), QStringLiteral("question-picture"),
                          QStringLiteral("question-video"), QStringLiteral("screens-guest"), QStringLiteral("screens-learner"),
                          QStringLiteral("screens-admin")};
    // The list is split as it stands: names are separated by commas without spaces, and one that
    // runChild() does not know ends the benchmark with an error.
    if (parser.isSet(QStringLiteral("only")))
        scenarios = parser.value(QStringLiteral("only")).split(QLatin1Char(','));
    for (const QString &scenarioName : std::as_const(scenarios)) {
        // Keeps the bytes alive that the pointer in the next line refers to.
        const QByteArray scenarioBytes = scenarioName.toLatin1();
        const char *scenario = scenarioBytes.constData();
        for (int run = 0; run < runs; ++run) {
            // Each run starts without pictures or media kept, but with the QML disk
            // cache of earlier runs (as an installed application has it).
            for (const char *folder : {"/Ovik/ovik-app/pictures", "/Ovik/ovik-app/quiz-media"})
                QDir(cache + QLatin1String(folder)).removeRecursively();
            const QString name = QString::fromLatin1(scenario);
            // The two kinds run directly after one another, so a slow spell of the machine tends
            // to touch both. The very first run also fills the empty QML cache; with the default
            // of 5 runs the median keeps that one from deciding the figure.
            appRuns[name] << runOnce(QCoreApplication::applicationFilePath(), QStringLiteral("app"), name, origin, qmlFrom, cache);
            bareRuns[name] << runOnce(QCoreApplication::applicationFilePath(), QStringLiteral("bare"), name, origin, qmlFrom, cache);
        }
    }
    ReportTable table(argc, argv, {"figure", "application", "bare window", "ratio"});
    for (const Figure &figure : figures) {
        const auto values = [&](const QList<QHash<QString, double>> &list) {
            QList<double> found;
            for (const auto &one : list)
                found << one.value(QString::fromLatin1(figure.key), -1);
            return median(found);
        };
        // A scenario left out by --only has no entry here; value() then gives an empty list and
        // the median is 0.
        const double a = values(appRuns.value(QString::fromLatin1(figure.scenario)));
        const double b = values(bareRuns.value(QString::fromLatin1(figure.scenario)));
        // Each arg() fills the lowest-numbered marker left, wherever it stands, so the calls
        // follow the numbers; the unit, %4, is filled in twice by one call. The ratio is computed
        // only for a bare value above 0, which rules out both a division by zero and a missing
        // value: 180 against 120 gives 1.50.
        out << QStringLiteral("%1: application %2 %4, bare %3 %4, ratio %5\n")
                   .arg(QString::fromLatin1(figure.title))
                   .arg(a, 0, 'f', 1)
                   .arg(b, 0, 'f', 1)
                   .arg(QString::fromLatin1(figure.unit))
                   .arg(b > 0 ? a / b : 0.0, 0, 'f', 2);
        // Scenarios that did not run get no row in the table, though their line of text above is
        // still printed with zeros.
        if (appRuns.contains(QString::fromLatin1(figure.scenario))) {
            const std::string unit = std::string(" ") + figure.unit;
            table.addRow({figure.title, ReportTable::number(a) + unit, ReportTable::number(b) + unit,
                          b > 0 ? ReportTable::number(a / b, 2) + "x" : std::string()});
        }
    }
    // Each screen's own figure, the application's median against the bare window's.
    for (const char *scenario : {"screens-guest", "screens-learner", "screens-admin"}) {
        const auto runsOf = appRuns.value(QString::fromLatin1(scenario));
        if (runsOf.isEmpty())
            continue;
        QList<double> bareValues;
        // The bare window has one figure for a role, so the same median stands beside all of the
        // role's screens.
        for (const auto &one : bareRuns.value(QString::fromLatin1(scenario)))
            bareValues << one.value(QStringLiteral("blocked-ms-bare"), -1);
        const double b = median(bareValues);
        // The first run decides which screens are listed. The keys are sorted because a QHash has
        // no fixed order, which would otherwise change the report from one run of the program to
        // the next.
        QStringList keys = runsOf.first().keys();
        keys.sort();
        for (const QString &key : std::as_const(keys)) {
            // The closing hyphen keeps out "blocked-ms", the worst figure, which already has its
            // row above.
            if (!key.startsWith(QLatin1String("blocked-ms-")))
                continue;
            QList<double> found;
            for (const auto &one : runsOf)
                found << one.value(key, -1);
            // "blocked-ms-" is 11 characters long, so mid(11) leaves the screen's name:
            // "blocked-ms-LoginPage" becomes "LoginPage".
            out << QStringLiteral("  %1 %2: %3 ms (bare %4 ms)\n").arg(QString::fromLatin1(scenario), key.mid(11)).arg(median(found), 0, 'f', 1).arg(b, 0, 'f', 1);
        }
    }
    // The stream has a buffer of its own; flushing it first keeps these lines ahead of what the
    // table prints.
    out.flush();
    table.print();
    backend.terminate();
    // Gives the backend up to 5 seconds to end by itself. If it is still running then, the
    // QProcess destructor kills it.
    backend.waitForFinished(5000);
    return 0;
}
