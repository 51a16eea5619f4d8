// ovik-quiz-preview: opens the application window against a loopback backend and
// pushes the quiz player's entry screen, so the loading screen, the overview, the
// questions and the results can be looked at before any content page leads there.
//
//   ovik-quiz-preview --quiz-set-id 1 --quiz-set-name "Reading Mock Test 1"
//   ovik-quiz-preview --email minjun@ovik.test --password 'Learner#2024' --quiz-set-id 4
//
// It prints "page: <name>" on stdout each time the window shows another page, so a
// script can wait for "page: UserQuizOverviewPage" before taking a screenshot.

#include "data/storage/keychain_credential_store.h"
#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "my_app.h"
#include "utils/app_navigator.h"
#include "utils/banner_host.h"
#include "view_model/signin/auth_view_model.h"
#include "view_model/signin/user_view_model.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QtQml/QQmlExtensionPlugin>

#include <QCoro/QCoroTask>

#include <memory>

Q_IMPORT_QML_PLUGIN(OvikPlugin)

namespace {

constexpr int kSplashTimeoutMs = 30000;

void say(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

void complain(const QString &line)
{
    QTextStream(stderr) << "ovik-quiz-preview: " << line << Qt::endl;
}

// Plain http to a loopback host only: this tool is for the local demo backend.
bool isLoopbackHttp(const QString &origin)
{
    return QUrl(origin).scheme() == QLatin1String("http") && AppUrl::isAcceptableOrigin(origin);
}

struct Options
{
    QString email;
    QString password;
    int quizSetId = 1;
    QString quizSetName;
    QString folderId;
    QString folderName;
    bool isAdmin = false;
    int width = 0;
    int height = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the OVIK window on a loopback backend and starts the quiz player on one quiz set."));
    parser.addHelpOption();
    const QCommandLineOption originOption(QStringLiteral("origin"),
                                          QStringLiteral("Backend origin, http on a loopback host."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8765"));
    const QCommandLineOption emailOption(QStringLiteral("email"),
                                         QStringLiteral("Log in with this e-mail first (else play as a guest)."),
                                         QStringLiteral("email"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Password of --email."),
                                            QStringLiteral("password"));
    const QCommandLineOption idOption(QStringLiteral("quiz-set-id"), QStringLiteral("Quiz set to play."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption nameOption(QStringLiteral("quiz-set-name"),
                                        QStringLiteral("Title shown in the tool bars (default: \"Quiz set <n>\")."),
                                        QStringLiteral("text"));
    const QCommandLineOption folderIdOption(QStringLiteral("folder-id"), QStringLiteral("Folder id handed on."),
                                            QStringLiteral("id"));
    const QCommandLineOption folderNameOption(QStringLiteral("folder-name"),
                                              QStringLiteral("Folder name handed on."), QStringLiteral("text"));
    const QCommandLineOption adminOption(QStringLiteral("admin"), QStringLiteral("Open the player as an administrator."));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px"));
    const QCommandLineOption heightOption(QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"));
    const QCommandLineOption noKeyringOption(
        QStringLiteral("no-keyring"), QStringLiteral("Keep the session secrets in memory instead of the system keyring."));
    parser.addOptions({originOption, emailOption, passwordOption, idOption, nameOption, folderIdOption,
                       folderNameOption, adminOption, widthOption, heightOption, noKeyringOption});
    parser.process(app);

    Options options;
    bool ok = false;
    options.quizSetId = parser.value(idOption).toInt(&ok);
    if (!ok || options.quizSetId <= 0) {
        complain(QStringLiteral("--quiz-set-id must be a positive number"));
        return 2;
    }
    options.quizSetName = parser.isSet(nameOption) ? parser.value(nameOption)
                                                   : QStringLiteral("Quiz set %1").arg(options.quizSetId);
    options.folderId = parser.value(folderIdOption);
    options.folderName = parser.value(folderNameOption);
    options.isAdmin = parser.isSet(adminOption);
    options.email = parser.value(emailOption).trimmed();
    options.password = parser.value(passwordOption);
    if (options.email.isEmpty() != !parser.isSet(passwordOption)) {
        complain(QStringLiteral("--email and --password go together"));
        return 2;
    }
    const auto readSize = [&parser](const QCommandLineOption &option, int &target) {
        if (!parser.isSet(option))
            return true;
        bool valid = false;
        target = parser.value(option).toInt(&valid);
        if (valid && target > 0)
            return true;
        complain(QStringLiteral("--%1 must be a positive number").arg(option.names().constFirst()));
        return false;
    };
    if (!readSize(widthOption, options.width) || !readSize(heightOption, options.height))
        return 2;

    QString origin = parser.value(originOption);
    if (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    if (!isLoopbackHttp(origin) || !AppUrl::setBaseForTesting(origin)) {
        complain(QStringLiteral("--origin must be http://<loopback host>[:port], got %1").arg(origin));
        return 2;
    }

    // The session goes through the application's own stores, but under names of this
    // tool, so that it neither uses nor clears the session of an installed ovik-app:
    // a keyring service of its own and a settings file that lives as long as the run.
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid()) {
        complain(QStringLiteral("cannot make a temporary folder for the settings"));
        return 1;
    }
    PreferenceStore::setFileNameForTesting(settingsDir.filePath(QStringLiteral("ovik-app.ini")));
    if (parser.isSet(noKeyringOption))
        CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    else
        CredentialStore::setInstance(std::make_unique<KeychainCredentialStore>(QStringLiteral("OVIK APP quiz preview")));
    {
        // Whatever an earlier run left: a guest must be a guest.
        UserViewModel store;
        (void)QCoro::waitFor(store.removeUser());
    }

    QString fullName;
    QString sessionEmail;
    if (!options.email.isEmpty()) {
        // The login the login page runs, with a screen of its own for the banners: the
        // outcome is printed, and the splash below finds the stored session.
        BannerHost banners;
        QObject context(&banners);
        QObject::connect(&banners, &BannerHost::bannerShown, &banners,
                         [](const QString &title, const QString &message) { say(QStringLiteral("login: %1: %2").arg(title, message)); });
        UserViewModel session;
        AuthViewModel auth(&session);
        QCoro::waitFor(auth.login(Json{{"email", JsonText::toStd(options.email)},
                                       {"password", JsonText::toStd(options.password)}},
                                  &context));
        if (auth.userState().status != Status::COMPLETED || !auth.userState().data) {
            complain(QStringLiteral("login as %1 failed").arg(options.email));
            return 1;
        }
        const UserModel &user = *auth.userState().data;
        fullName = user.fullName.value_or(QString());
        sessionEmail = user.email.value_or(options.email);
    }

    // The splash still checks the session and opens the home page; it just does not
    // linger first.
    Timings::setForTesting(Timings{.splash = std::chrono::milliseconds(0)});

    QQmlApplicationEngine engine;
    MyApp::configureEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Ovik/Main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *stack = window ? window->findChild<QQuickItem *>(QStringLiteral("pageStack")) : nullptr;
    AppNavigator *navigator = window ? AppNavigator::forContext(window) : nullptr;
    if (!window || !stack || !navigator) {
        complain(QStringLiteral("the application window did not load"));
        return 1;
    }
    if (options.width > 0)
        window->setWidth(options.width);
    if (options.height > 0)
        window->setHeight(options.height);

    const auto currentPageName = [stack] {
        auto *page = stack->property("currentItem").value<QObject *>();
        return page ? page->objectName() : QString();
    };
    QString shown;
    const auto reportPage = [&shown, currentPageName] {
        const QString name = currentPageName();
        if (name.isEmpty() || name == shown)
            return;
        shown = name;
        say(QStringLiteral("page: ") + name);
    };

    // Once the splash has replaced itself by a home page and the transition is over,
    // the quiz player goes on top of it, as a content page would push it.
    const QVariantMap properties{
        {QStringLiteral("quizSetId"), options.quizSetId},
        {QStringLiteral("quizSetName"), options.quizSetName},
        {QStringLiteral("folderId"), options.folderId},
        {QStringLiteral("folderName"), options.folderName},
        {QStringLiteral("userEmail"), sessionEmail},
        {QStringLiteral("isAdmin"), options.isAdmin},
        {QStringLiteral("fullName"), fullName},
        {QStringLiteral("sessionEmail"), sessionEmail},
    };
    bool pushed = false;
    const bool loggedIn = !options.email.isEmpty();
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        reportPage();
        if (pushed)
            return;
        const QString name = currentPageName();
        if (name.isEmpty() || name == QLatin1String("FlashScreen") || stack->property("busy").toBool())
            return;
        if (loggedIn && name == QLatin1String("HomePage"))
            complain(QStringLiteral("the splash found no stored session and opened the guest home"));
        pushed = true;
        navigator->push(QStringLiteral("UserQuizLoadPage"), properties);
    });
    poll.start();
    QTimer::singleShot(kSplashTimeoutMs, &app, [&] {
        if (!pushed) {
            complain(QStringLiteral("the splash did not open a home page"));
            QCoreApplication::exit(1);
        }
    });

    return app.exec();
}
