#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "my_app.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QThread>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kImageReady = 1; // Image.Ready

// The threads on which the session pictures were decoded, as their debug lines tell.
QMutex decodeMutex;
QList<QThread *> decodeThreads;
QtMessageHandler previousHandler = nullptr;

void recordDecodes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "ovik.images.session" && message.startsWith(u"Decoded"_s)) {
        const QMutexLocker lock(&decodeMutex);
        decodeThreads.append(QThread::currentThread());
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0x393A8F));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Pictures fetched with the session reach the scene at the size they are shown, decoded
// away from the interface thread, which stays free while a large one is read.
class TestSessionImageSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void largePictureIsDecodedAtTheShownSizeOffTheInterfaceThread();

private:
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestSessionImageSizes::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
    decodeThreads.clear();
    previousHandler = qInstallMessageHandler(recordDecodes);
    QLoggingCategory::setFilterRules(u"ovik.images.session.debug=true"_s);
}

void TestSessionImageSizes::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previousHandler);
    m_env.reset();
    m_server.reset();
}

void TestSessionImageSizes::largePictureIsDecodedAtTheShownSizeOffTheInterfaceThread()
{
    LoopbackServer::Answer picture;
    picture.contentType = "image/png";
    picture.body = png(5600).toStdString();
    m_server->answer("GET", "/api/res/icons/big.png", picture);

    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral("import QtQuick\nImage { width: 48; height: 48; sourceSize: Qt.size(96, 96); "
                                        "fillMode: Image.PreserveAspectCrop; asynchronous: true }"),
                      QUrl());
    std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    item->setProperty("source", QUrl(u"image://session/"_s
                                     + QString::fromLatin1(QUrl::toPercentEncoding(m_server->url("/api/res/icons/big.png")))));
    QTRY_COMPARE_WITH_TIMEOUT(item->property("status").toInt(), kImageReady, 20000);
    QCOMPARE(item->property("implicitWidth").toReal(), 96.0);
    QCOMPARE(item->property("implicitHeight").toReal(), 96.0);

    const QMutexLocker lock(&decodeMutex);
    QCOMPARE(decodeThreads.size(), 1);
    QVERIFY(decodeThreads.first() != QCoreApplication::instance()->thread());
}

OVIK_TEST_MAIN(TestSessionImageSizes)
#include "tst_session_image_sizes.moc"
