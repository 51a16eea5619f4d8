#include "app_window.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The pages' snack bar in the real window: messages one after another, however the one on
// view went.
class TestSnackBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void closedEarlyHoldsBackNothing();
    void unqueuedBarTakesTheNewMessageAtOnce();

private:
    [[nodiscard]] QObject *contactBar();

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    std::optional<AppWindow> m_app;
};

namespace {

QString messageOf(const QObject *bar)
{
    return bar->findChild<QObject *>(u"snackBarMessage"_s)->property("text").toString();
}

} // namespace

void TestSnackBar::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
}

void TestSnackBar::cleanup()
{
    m_app.reset();
    m_env.reset();
    m_server.reset();
}

// The contact page's snack bar, in the real window; null when the page did not open.
QObject *TestSnackBar::contactBar()
{
    m_app.emplace();
    const bool home = m_app->isReady() && QTest::qWaitFor([this] {
        return m_app->currentPageName() == u"HomePage"_s && m_app->isSettled();
    }, 5000);
    if (!home || !m_app->pushScreen(u"ContactUsPage"_s))
        return nullptr;
    return m_app->findObject(u"snackBar"_s);
}

void TestSnackBar::closedEarlyHoldsBackNothing()
{
    QObject *bar = contactBar();
    QVERIFY(bar);
    const auto message = [bar] { return messageOf(bar); };

    QVERIFY(QMetaObject::invokeMethod(bar, "show", Q_ARG(QString, u"First"_s), Q_ARG(bool, true), Q_ARG(int, 60000)));
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(message(), u"First"_s);
    // Closed long before its minute is over.
    QVERIFY(QMetaObject::invokeMethod(bar, "close"));
    QTRY_VERIFY(!bar->property("visible").toBool());

    QVERIFY(QMetaObject::invokeMethod(bar, "show", Q_ARG(QString, u"Second"_s), Q_ARG(bool, false), Q_ARG(int, 60000)));
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(message(), u"Second"_s);

    // Closed while it fades in, a message queued behind it still follows.
    QVERIFY(QMetaObject::invokeMethod(bar, "show", Q_ARG(QString, u"Third"_s), Q_ARG(bool, true), Q_ARG(int, 60000)));
    QVERIFY(QMetaObject::invokeMethod(bar, "close"));
    QTRY_COMPARE(message(), u"Third"_s);
    QTRY_VERIFY(bar->property("opened").toBool());
}

// The notice screens' and the question page's bars do not queue: a new message takes the
// place of the one on view at once, and the timer starts over for it.
void TestSnackBar::unqueuedBarTakesTheNewMessageAtOnce()
{
    QObject *bar = contactBar();
    QVERIFY(bar);
    QVERIFY(bar->setProperty("queued", false));
    const auto message = [bar] { return messageOf(bar); };

    QVERIFY(QMetaObject::invokeMethod(bar, "show", Q_ARG(QString, u"First"_s), Q_ARG(bool, true), Q_ARG(int, 60000)));
    QTRY_VERIFY(bar->property("opened").toBool());
    QVERIFY(QMetaObject::invokeMethod(bar, "show", Q_ARG(QString, u"Second"_s), Q_ARG(bool, false), Q_ARG(int, 300)));
    QCOMPARE(message(), u"Second"_s);
    QVERIFY(bar->property("opened").toBool());
    QCOMPARE(bar->property("queue").toList().size(), 0);
    // Its own time, not what was left of the first one's minute.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->property("visible").toBool(), 2000);
    QCOMPARE(message(), u"Second"_s);
}

OVIK_TEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
