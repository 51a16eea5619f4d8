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

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestSnackBar::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
}

void TestSnackBar::cleanup()
{
    m_env.reset();
    m_server.reset();
}

void TestSnackBar::closedEarlyHoldsBackNothing()
{
    AppWindow app;
    QVERIFY(app.isReady());
    QTRY_VERIFY_WITH_TIMEOUT(app.currentPageName() == u"HomePage"_s && app.isSettled(), 5000);
    QVERIFY(app.pushScreen(u"ContactUsPage"_s));
    QObject *bar = app.findObject(u"snackBar"_s);
    QVERIFY(bar);
    const auto message = [&] { return bar->findChild<QObject *>(u"snackBarMessage"_s)->property("text").toString(); };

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

OVIK_TEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
