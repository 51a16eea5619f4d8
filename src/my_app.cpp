#include "my_app.h"

#include "endpoints/app_url.h"

#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

Q_LOGGING_CATEGORY(lcApp, "ovik.app")

void MyApp::configure()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Ovik"));
    QCoreApplication::setApplicationName(QStringLiteral("ovik-app"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("OVIK APP"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void MyApp::configureEngine(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

int MyApp::run(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    configure();
    if (!AppUrl::isAcceptableOrigin(AppUrl::base())) {
        qCCritical(lcApp) << "the backend origin of this build is not an https or loopback origin:" << AppUrl::base();
        return 2;
    }
    QQmlApplicationEngine engine;
    configureEngine(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    return app.exec();
}
