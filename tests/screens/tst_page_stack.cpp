/*
 * Runs table-driven checks on a page stack in a real window, backed by a loopback server. Each row
 * holds a list of deferred moves, an expected top page and an expected depth. The test body builds
 * a fresh window, waits for the home page, applies the moves in order, then waits for the stack to
 * come to rest before inspecting it. Moves do not wait by themselves, so a row without a settling
 * step between two moves exercises an interrupted transition.
 */
#include "app_window.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"
#include "utils/app_navigator.h"

#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
using StackMove = std::function<void(AppNavigator &, AppWindow &)>;

// What a move does to the window's stack, as a screen's navigator asks it.
StackMove pushing(const QString &screen)
{
    return [screen](AppNavigator &navigator, AppWindow &) { navigator.push(screen); };
}
StackMove replacingTheTop(const QString &screen)
{
    // The top page is looked up when the move runs, not when the row is built, since no window
    // exists at that point.
    return [screen](AppNavigator &navigator, AppWindow &app) { navigator.replace(app.currentPage(), screen); };
}
StackMove clearingFor(const QString &screen)
{
    return [screen](AppNavigator &navigator, AppWindow &) { navigator.pushAndClear(screen); };
}
StackMove poppingTheTop()
{
    return [](AppNavigator &navigator, AppWindow &app) { navigator.pop(app.currentPage()); };
}
StackMove poppingToTheFirst()
{
    return [](AppNavigator &navigator, AppWindow &) { navigator.popToFirst(); };
}
// Lets the move before it play out to its end.
StackMove settling()
{
    // A timeout fails the test, but QVERIFY returns only from this lambda, so the loop that runs
    // the moves has to check for failure itself.
    return [](AppNavigator &, AppWindow &app) { QVERIFY(QTest::qWaitFor([&] { return app.isSettled(); }, 5000)); };
}

bool settlesOnPage(const AppWindow &app, const QString &page)
{
    // Both conditions must hold at the same moment: the right name alone could be seen while the
    // page is still sliding.
    return QTest::qWaitFor([&] { return app.currentPageName() == page && app.isSettled(); }, 5000);
}
} // namespace

// Lets a list of moves travel as a test data column; the macro has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(QList<StackMove>)

// The window's page stack: whatever way a page comes to the top, it ends where a user can see
// whole and in place, and the pages it covers are hidden.
class TestPageStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void everyMoveEndsOnAPageShownInPlace_data();
    void everyMoveEndsOnAPageShownInPlace();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestPageStack::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The environment takes the server's origin, so the server must exist first; cleanup releases
    // them in the opposite order.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
}

void TestPageStack::cleanup()
{
    m_env.reset();
    m_server.reset();
}

void TestPageStack::everyMoveEndsOnAPageShownInPlace_data()
{
    QTest::addColumn<QList<StackMove>>("moves");
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("depth");
    const QString login = u"LoginPage"_s;
    const QString contact = u"ContactUsPage"_s;
    // The splash gives way to the guest home (a replace) before every row.
    QTest::newRow("splash to home") << QList<StackMove>{} << u"HomePage"_s << 1;
    QTest::newRow("push") << QList<StackMove>{pushing(login)} << login << 2;
    QTest::newRow("push, pop") << QList<StackMove>{pushing(login), settling(), poppingTheTop()} << u"HomePage"_s << 1;
    QTest::newRow("push, replace") << QList<StackMove>{pushing(login), settling(), replacingTheTop(contact)} << contact
                                   << 2;
    QTest::newRow("push, push and clear")
        << QList<StackMove>{pushing(login), settling(), clearingFor(contact)} << contact << 1;
    QTest::newRow("two pushes, back to the first")
        << QList<StackMove>{pushing(login), settling(), pushing(contact), settling(), poppingToTheFirst()}
        << u"HomePage"_s << 1;
    // With no settling between them, both pushes must still count: home, login and contact give
    // depth 3.
    QTest::newRow("push while a push slides in") << QList<StackMove>{pushing(login), pushing(contact)} << contact << 3;
    QTest::newRow("pop while the page slides in") << QList<StackMove>{pushing(login), poppingTheTop()} << u"HomePage"_s
                                                  << 1;
    // Depth goes from 2 to 1 with the pop, then back to 2 with the push, leaving contact directly
    // above home.
    QTest::newRow("push while a pop slides out")
        << QList<StackMove>{pushing(login), settling(), poppingTheTop(), pushing(contact)} << contact << 2;
}

void TestPageStack::everyMoveEndsOnAPageShownInPlace()
{
    QFETCH(QList<StackMove>, moves);
    QFETCH(QString, top);
    QFETCH(int, depth);
    AppWindow app;
    QVERIFY(app.isReady());
    QVERIFY(settlesOnPage(app, u"HomePage"_s));
    AppNavigator *navigator = AppNavigator::forContext(app.window);
    QVERIFY(navigator);
    for (const StackMove &move : moves) {
        move(*navigator, app);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(settlesOnPage(app, top));
    QCOMPARE(app.depth(), depth);

    QQuickItem *page = app.currentPage();
    QVERIFY(page->isVisible());
    QCOMPARE(page->opacity(), 1.0);
    QCOMPARE(page->position(), QPointF(0, 0));
    // Covers indexes 0 to depth - 2, leaving out the top: depth 3 checks 0 and 1, depth 1 checks
    // nothing.
    for (int i = 0; i < app.depth() - 1; ++i) {
        // Starts as null so that a failed lookup fails the check below.
        QQuickItem *below = nullptr;
        QMetaObject::invokeMethod(app.stack, "get", Q_RETURN_ARG(QQuickItem *, below), Q_ARG(int, i));
        QVERIFY2(below && !below->isVisible(), qPrintable(u"page %1 below the top is shown"_s.arg(i)));
    }
}

OVIK_TEST_MAIN(TestPageStack)
#include "tst_page_stack.moc"
