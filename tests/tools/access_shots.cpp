// ovik-access-shots: signs in as an administrator on a loopback backend and saves a picture
// of each user and access administration screen: the user list, the user form, the give
// access page, one learner's grant page (with two items ticked), the folder list of the
// access-type editor and one folder's access types.
//
//   ovik-access-shots --origin http://127.0.0.1:8793 --out /tmp/shots

#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "my_app.h"
#include "screens/access/give_access_rules.h"
#include "utils/app_navigator.h"
#include "utils/banner_host.h"
#include "view_model/signin/auth_view_model.h"

#include <QAbstractItemModel>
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
    QTextStream(stderr) << "ovik-access-shots: " << why << Qt::endl;
    std::exit(1);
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

// The first record of a list model (its "record" role), or nothing.
QVariant firstRecord(QAbstractItemModel *model)
{
    if (!model || model->rowCount() == 0)
        return {};
    const QHash<int, QByteArray> roles = model->roleNames();
    const int role = roles.key(QByteArrayLiteral("record"), Qt::UserRole + 1);
    return model->data(model->index(0, 0), role);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption originOption(QStringLiteral("origin"), QStringLiteral("Loopback backend origin."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8793"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("Administrator e-mail."),
                                         QStringLiteral("email"), QStringLiteral("admin@ovik.test"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Its password."),
                                            QStringLiteral("password"), QStringLiteral("Admin#2024"));
    parser.addOptions({originOption, outOption, emailOption, passwordOption});
    parser.process(app);
    if (!AppUrl::setBaseForTesting(parser.value(originOption)))
        fail(QStringLiteral("the origin must be http on a loopback host"));
    const QDir out(parser.value(outOption));

    QTemporaryDir settings;
    PreferenceStore::setFileNameForTesting(settings.filePath(QStringLiteral("ovik-app.ini")));
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    {
        BannerHost banners;
        QObject context(&banners);
        UserViewModel session;
        AuthViewModel auth(&session);
        QCoro::waitFor(auth.login(Json{{"email", JsonText::toStd(parser.value(emailOption))},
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
    window->resize(1000, 760);
    auto *navigator = window->findChild<AppNavigator *>();
    if (!navigator)
        fail(QStringLiteral("no navigator"));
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

    waitForPage(QStringLiteral("AdminDashboardPage"));
    navigator->push(QStringLiteral("UserManagementScreen"));
    waitForPage(QStringLiteral("UserManagementScreen"));
    shoot(QStringLiteral("user-list"));

    QMetaObject::invokeMethod(page(), "showAddSheet");
    shoot(QStringLiteral("user-form"));
    navigator->popToFirst();
    waitForPage(QStringLiteral("AdminDashboardPage"));

    navigator->push(QStringLiteral("GiveAccessPage"));
    waitForPage(QStringLiteral("GiveAccessPage"));
    shoot(QStringLiteral("give-access"));

    // A learner's grant page, with the first not-granted file and quiz set ticked.
    QQuickItem *giveAccess = page();
    auto *people = findItem(giveAccess, QStringLiteral("personList_user"));
    const QVariant person = firstRecord(people ? people->property("model").value<QAbstractItemModel *>() : nullptr);
    const QVariantMap values = GiveAccessRules::grantPageValues(person, false);
    if (values.isEmpty())
        fail(QStringLiteral("no learner listed"));
    navigator->push(QStringLiteral("GrantAccessFilesPage"), values);
    waitForPage(QStringLiteral("GrantAccessFilesPage"));
    for (const QString &card : {QStringLiteral("fileCard_0"), QStringLiteral("quizSetCard_0")}) {
        QQuickItem *check = findItem(findItem(page(), card), QStringLiteral("itemCheck"));
        if (!check)
            continue;
        check->setProperty("checked", true);
        QMetaObject::invokeMethod(check, "toggled");
    }
    shoot(QStringLiteral("grant-page"));
    if (QQuickItem *revoke = findItem(page(), QStringLiteral("modeRevoke")))
        QMetaObject::invokeMethod(revoke, "clicked");
    shoot(QStringLiteral("grant-page-revoke"));
    navigator->pop(page());
    waitForPage(QStringLiteral("GiveAccessPage"));

    if (QQuickItem *tab = findItem(page(), QStringLiteral("outerTab_1")))
        QMetaObject::invokeMethod(tab, "clicked");
    QTest::qWait(1500);
    shoot(QStringLiteral("access-type-folders"));

    QQuickItem *folderTab = findItem(page(), QStringLiteral("FolderContentTab"));
    if (!folderTab)
        fail(QStringLiteral("no folder tab"));
    const QVariant folder = firstRecord(findItem(folderTab, QStringLiteral("folderList"))
                                            ->property("model")
                                            .value<QAbstractItemModel *>());
    if (!folder.isValid())
        fail(QStringLiteral("no folders listed"));
    QMetaObject::invokeMethod(folderTab, "openFolder", Q_ARG(QVariant, folder));
    waitForPage(QStringLiteral("FolderContentDetailScreen"));
    shoot(QStringLiteral("access-type-editor"));
    return 0;
}
