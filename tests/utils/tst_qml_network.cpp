#include "loopback_server.h"
#include "my_app.h"
#include "test_main.h"
#include "test_support.h"

#include <QNetworkProxy>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace {
constexpr int kImageReady = 1; // Image.Ready
constexpr int kImageError = 3; // Image.Error
}

// Pictures that QML loads itself (avatars, icons, previews) keep no cookies either.
class TestQmlNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imagesNeverReplayCookies();
    void plainHttpToAnotherHostIsNeverFetched();
};

void TestQmlNetwork::imagesNeverReplayCookies()
{
    LoopbackServer server;
    const QByteArray png = pngBytes(4, 4, Qt::blue);

    LoopbackServer::Answer first;
    first.contentType = "image/png";
    first.body = png.toStdString();
    first.headers = {{"Set-Cookie", "tracker=1; Path=/"}};
    server.answer("GET", "/api/res/one.png", first);
    LoopbackServer::Answer second = first;
    second.headers.clear();
    server.answer("GET", "/api/res/two.png", second);

    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral("import QtQuick\nImage { cache: false }"), QUrl());
    std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));

    item->setProperty("source", server.url("/api/res/one.png"));
    QTRY_COMPARE(item->property("status").toInt(), kImageReady);
    item->setProperty("source", server.url("/api/res/two.png"));
    QTRY_COMPARE(server.requestCount(), size_t(2));
    QTRY_COMPARE(item->property("status").toInt(), kImageReady);
    QVERIFY(!server.lastRequest().hasHeader("Cookie"));
}

void TestQmlNetwork::plainHttpToAnotherHostIsNeverFetched()
{
    // Every request to another host goes through this loopback server as a proxy: one that
    // left the client would show here.
    LoopbackServer proxy;
    const QNetworkProxy previous = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                     quint16(proxy.port())));
    const auto restore = qScopeGuard([&] { QNetworkProxy::setApplicationProxy(previous); });

    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    QQmlComponent component(&engine);
    // A quiz-set icon as a backend record may give it.
    component.setData(QByteArrayLiteral("import QtQuick\nImage { cache: false; source: \"http://tracker.example/pixel.png\" }"),
                      QUrl());
    std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    QTRY_COMPARE(item->property("status").toInt(), kImageError);
    QCOMPARE(proxy.requestCount(), size_t(0));
}

OVIK_TEST_MAIN(TestQmlNetwork)
#include "tst_qml_network.moc"
