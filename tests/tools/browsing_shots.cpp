// ovik-browsing-shots: pictures of the content pages against a loopback backend. As a
// guest (the default) it saves the public folder list and one public folder's content; as
// a learner (--email, --password) the EPS section, a folder page's two tabs, the
// free-content list and one free folder.
//
//   ovik-browsing-shots --origin http://127.0.0.1:8792 --out /tmp/shots
//   ovik-browsing-shots --email minjun@ovik.test --password 'Learner#2024' --folder 2 --out /tmp/shots

#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "my_app.h"
#include "screens/navigation.h"
#include "utils/banner_host.h"
#include "view_model/signin/auth_view_model.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

#include <QCoro/QCoroTask>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

namespace {

[[noreturn]] void fail(const QString &why)
{
    QTextStream(stderr) << "ovik-browsing-shots: " << why << Qt::endl;
    std::exit(1);
}

QObject *childOfClass(QObject *root, const char *className)
{
    for (QObject *child : root->findChildren<QObject *>()) {
        if (child->inherits(className))
            return child;
    }
    fail(QStringLiteral("no ") + QLatin1String(className));
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption originOption(QStringLiteral("origin"), QStringLiteral("Loopback backend origin."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8792"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("A learner's e-mail (none: guest)."),
                                         QStringLiteral("email"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Its password."),
                                            QStringLiteral("password"));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Row of the folder to open."),
                                          QStringLiteral("row"), QStringLiteral("0"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                                        QStringLiteral("1000x760"));
    parser.addOptions({originOption, outOption, emailOption, passwordOption, folderOption, sizeOption});
    parser.process(app);
    if (!AppUrl::setBaseForTesting(parser.value(originOption)))
        fail(QStringLiteral("the origin must be http on a loopback host"));
    const QDir out(parser.value(outOption));
    const QString email = parser.value(emailOption);
    const int folderRow = parser.value(folderOption).toInt();

    QTemporaryDir settings;
    PreferenceStore::setFileNameForTesting(settings.filePath(QStringLiteral("ovik-app.ini")));
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    if (!email.isEmpty()) {
        BannerHost banners;
        QObject context(&banners);
        UserViewModel session;
        AuthViewModel auth(&session);
        QCoro::waitFor(auth.login(Json{{"email", JsonText::toStd(email)},
                                       {"password", JsonText::toStd(parser.value(passwordOption))}},
                                  &context));
        if (auth.userState().status != Status::COMPLETED)
            fail(QStringLiteral("the login failed"));
    }
    Timings::setForTesting(Timings{.splash = std::chrono::milliseconds(0)});

    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *stack = window ? window->findChild<QQuickItem *>(QStringLiteral("pageStack")) : nullptr;
    if (!stack)
        fail(QStringLiteral("the window did not load"));
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    window->resize(size.value(0).toInt(), size.value(1).toInt());
    const auto page = [stack] { return stack->property("currentItem").value<QQuickItem *>(); };
    const auto waitForPage = [&](const QString &name) {
        if (!QTest::qWaitFor([&] { return page() && page()->objectName() == name && !stack->property("busy").toBool(); },
                             20000))
            fail(QStringLiteral("no ") + name);
        QTest::qWait(1500);
    };
    const auto shoot = [&](const QString &name) {
        QTest::qWait(900);
        const QString path = out.filePath(name + QStringLiteral(".png"));
        if (!window->grabWindow().save(path))
            fail(QStringLiteral("cannot save ") + path);
        QTextStream(stdout) << "shot: " << path << Qt::endl;
    };

    if (email.isEmpty()) {
        waitForPage(QStringLiteral("HomePage"));
        Navigation().push(page(), QStringLiteral("GuestFreeFilesQuizSets"));
        waitForPage(QStringLiteral("GuestFreeFilesQuizSets"));
        shoot(QStringLiteral("guest-folders"));
        QMetaObject::invokeMethod(childOfClass(page(), "GuestFreeFilesQuizSetsState"), "openFolder",
                                  Q_ARG(int, folderRow), Q_ARG(QObject *, page()));
        waitForPage(QStringLiteral("GuestFolderContentPage"));
        shoot(QStringLiteral("guest-content"));
        return 0;
    }

    waitForPage(QStringLiteral("UserHomePage"));
    QQuickItem *home = page();
    Navigation().push(home, QStringLiteral("EPSSectionPage"), {{QStringLiteral("email"), email},
                                                              {QStringLiteral("isAdmin"), false}});
    waitForPage(QStringLiteral("EPSSectionPage"));
    shoot(QStringLiteral("eps-section"));
    QMetaObject::invokeMethod(childOfClass(page(), "EPSSectionState"), "openFolder", Q_ARG(int, folderRow),
                              Q_ARG(QObject *, page()));
    waitForPage(QStringLiteral("UserFolderDetailsPage"));
    shoot(QStringLiteral("folder-files"));
    findItem(page(), QStringLiteral("tabBar"))->setProperty("currentIndex", 1);
    shoot(QStringLiteral("folder-quiz-sets"));

    Navigation().popToFirst(page());
    waitForPage(QStringLiteral("UserHomePage"));
    Navigation().push(page(), QStringLiteral("LoginUserFreeFilesQuizSets"), {{QStringLiteral("email"), email},
                                                                             {QStringLiteral("isAdmin"), false}});
    waitForPage(QStringLiteral("LoginUserFreeFilesQuizSets"));
    shoot(QStringLiteral("free-content"));
    QMetaObject::invokeMethod(childOfClass(page(), "LoginUserFreeFilesQuizSetsState"), "openFolder",
                              Q_ARG(int, folderRow), Q_ARG(QObject *, page()));
    waitForPage(QStringLiteral("FreeForLoginPage"));
    shoot(QStringLiteral("free-folder"));
    return 0;
}
