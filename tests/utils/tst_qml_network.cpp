#include "loopback_server.h"
#include "my_app.h"
#include "test_main.h"

#include <QBuffer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace {
constexpr int kImageReady = 1; // Image.Ready
}

// Pictures that QML loads itself (avatars, icons, previews) keep no cookies either.
class TestQmlNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imagesNeverReplayCookies();
};

void TestQmlNetwork::imagesNeverReplayCookies()
{
    LoopbackServer server;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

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

OVIK_TEST_MAIN(TestQmlNetwork)
#include "tst_qml_network.moc"
