#include "my_app.h"
#include "scoped_timings.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "utils/utils.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Delegates of a Repeater are found through the visual tree, not the object tree.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

// The banners as the window shows them: above the pages, at the bottom, for their time.
class TestBannerOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void bannerAppearsAtTheBottomAndLeaves();

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestBannerOverlay::initTestCase()
{
    // Keep the splash from checking the session (and showing its own banner) meanwhile.
    Timings::setForTesting(Timings{.splash = std::chrono::hours(1)});
    MyApp::configure();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    MyApp::configureEngine(*m_engine);
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QCOMPARE(m_window->title(), QStringLiteral("OVIK APP"));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestBannerOverlay::bannerAppearsAtTheBottomAndLeaves()
{
    BannerHost *host = BannerHost::forContext(m_window->contentItem());
    QVERIFY(host);
    Utils::showSuccessBanner(QStringLiteral("Saved <b>not bold</b>"), m_window->contentItem());
    QCOMPARE(host->rowCount(), 1);

    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = findItem(m_window->contentItem(), QStringLiteral("bannerMessage"))));
    QCOMPARE(message->property("text").toString(), QStringLiteral("Saved <b>not bold</b>"));
    // Slid in to the bottom edge of the window.
    QTRY_VERIFY(message->mapToScene(QPointF(0, message->height())).y() > m_window->height() - 80);
    QTRY_VERIFY(message->mapToScene(QPointF(0, 0)).y() <= m_window->height());
    // Gone after the slide-in and its two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(host->rowCount(), 0, 5000);
}

OVIK_TEST_MAIN(TestBannerOverlay)
#include "tst_banner_overlay.moc"
