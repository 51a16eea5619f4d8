#include "my_app.h"

#include "data/network/http_transport.h"
#include "data/storage/app_cache.h"
#include "endpoints/app_url.h"
#include "utils/session_image_provider.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlApplicationEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickStyle>

Q_LOGGING_CATEGORY(lcApp, "ovik.app", QtInfoMsg)

void MyApp::configure()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Ovik"));
    QCoreApplication::setApplicationName(QStringLiteral("ovik-app"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("OVIK APP"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

namespace {
// Images and media that QML fetches itself go through managers that keep no cookies and
// refuse plain http to other hosts, like the backend client's.
class NetworkManagerFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        auto *manager = new GuardedNetworkManager(parent);
        // Pictures shown from their URL are kept on disk between views, in our private
        // cache folder only.
        if (!AppCache::preparePrivateFolder(AppCache::picturesPath())) {
            auto *cache = new QNetworkDiskCache(manager);
            cache->setCacheDirectory(AppCache::picturesPath());
            manager->setCache(cache);
        }
        return manager;
    }
};
} // namespace

void MyApp::configureEngine(QQmlApplicationEngine &engine)
{
    static NetworkManagerFactory factory;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setNetworkAccessManagerFactory(&factory);
    engine.addImageProvider(QString::fromLatin1(SessionImageProvider::kId), new SessionImageProvider);
}

int MyApp::run(int argc, char *argv[])
{
    // A QApplication, for the file dialog that picks several files at once.
    QApplication app(argc, argv);
    configure();
    if (!AppUrl::isAcceptableOrigin(AppUrl::base())) {
        qCCritical(lcApp) << "the backend origin of this build is not an https or loopback origin:" << AppUrl::base();
        return 2;
    }
    // Media and pictures left by earlier runs (a crash, an abandoned quiz) go first.
    AppCache::removeStaleFiles();
    QQmlApplicationEngine engine;
    configureEngine(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    return app.exec();
}
