#include "data/network/network_api_service.h"
#include "endpoints/app_url.h"
#include "image_loader_thread.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/session_image_provider.h"

#include <QQuickImageResponse>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// An icon whose body comes one byte every 50 ms: the whole of it would take many seconds.
LoopbackServer::Answer tricklingIcon()
{
    LoopbackServer::Answer icon;
    icon.contentType = "image/png";
    icon.body = pngBytes(8, 8, Qt::darkCyan).toStdString() + std::string(400, '\0');
    icon.trickle = 50ms;
    return icon;
}

std::string iconPath(int i)
{
    return "/api/res/icons/" + std::to_string(i) + ".png";
}

} // namespace

// Backend pictures fetched with the session (folder and file icons) beside the backend
// calls of the same host.
class TestSessionPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void slowPicturesNeverHoldUpBackendCalls();
    void slowPictureGivesUpAtItsDeadline();
    void pictureOfAnEngineThatWentIsDropped_data();
    void pictureOfAnEngineThatWentIsDropped();

private:
    [[nodiscard]] std::unique_ptr<QQuickImageResponse> requestIcon(int i);

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
    SessionImageProvider m_provider;
};

void TestSessionPictures::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    m_env->secrets().values = {{u"session"_s, u"s3"_s}, {u"csrf"_s, u"t0"_s}};
}

void TestSessionPictures::cleanup()
{
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<QQuickImageResponse> TestSessionPictures::requestIcon(int i)
{
    const QString url = m_server->url(iconPath(i));
    return std::unique_ptr<QQuickImageResponse>(
        m_provider.requestImageResponse(QString::fromLatin1(QUrl::toPercentEncoding(url)), QSize(40, 40)));
}

void TestSessionPictures::slowPicturesNeverHoldUpBackendCalls()
{
    // Six icons are as many connections as a host is given at once.
    std::vector<std::unique_ptr<QQuickImageResponse>> icons;
    for (int i = 0; i < 6; ++i) {
        m_server->answer("GET", iconPath(i), tricklingIcon());
        icons.push_back(requestIcon(i));
    }
    QTRY_COMPARE(m_server->requestCount(), size_t(6));
    m_server->answerJson("GET", "/api/folders", 200, R"({"success":true,"message":"Folders","data":[]})");

    // Well within the icons' trickle: the call has a connection of its own.
    const ScopedTimings shortRequests([](Timings &t) { t.request = 2s; });
    NetworkApiService api;
    const Json answer = await(api.getApiResponse(AppUrl::api() + u"/folders"_s));
    QCOMPARE(answer.value("message", std::string()), std::string("Folders"));
}

void TestSessionPictures::slowPictureGivesUpAtItsDeadline()
{
    const ScopedTimings shortPictures([](Timings &t) { t.picture = 300ms; });
    m_server->answer("GET", iconPath(0), tricklingIcon());
    const std::unique_ptr<QQuickImageResponse> icon = requestIcon(0);
    QSignalSpy finished(icon.get(), &QQuickImageResponse::finished);
    QVERIFY(finished.wait(5000));
    QVERIFY(!icon->errorString().isEmpty());
    QCOMPARE(m_server->lastRequest().header("Cookie"), std::string("OVIK_SESSION=s3"));
}

void TestSessionPictures::pictureOfAnEngineThatWentIsDropped_data()
{
    QTest::addColumn<bool>("fetching");
    QTest::newRow("while its bytes trickle in") << true;
    QTest::newRow("before its fetch starts") << false;
}

void TestSessionPictures::pictureOfAnEngineThatWentIsDropped()
{
    QFETCH(bool, fetching);
    m_server->answer("GET", iconPath(0), tricklingIcon());
    // The engine asks for its pictures from a loader thread of its own, and deletes each
    // response once it has finished, from that thread.
    ImageLoaderThread loader;
    const QPointer<QQuickImageResponse> icon = loader.request(m_provider, m_server->url(iconPath(0)), QSize(40, 40));
    QVERIFY(icon);
    if (fetching)
        QTRY_COMPARE(m_server->requestCount(), size_t(1));

    // The engine goes with its window, and its loader thread with it, long before the picture
    // would be whole: no one is left to finish the picture for, nor to delete it.
    QVERIFY(loader.end());
    QTRY_VERIFY(!icon);
    QCOMPARE(m_server->requestCount(), size_t(fetching ? 1 : 0));
}

OVIK_TEST_MAIN(TestSessionPictures)
#include "tst_session_pictures.moc"
