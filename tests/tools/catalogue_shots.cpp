// ovik-catalogue-shots: signs in as an administrator on a loopback backend, opens the
// library administration from the dashboard as its tile would, and saves a picture of
// each of its main screens: the folder list, the folder form, the files tab, the
// quiz-sets tab and the quiz-set form.
//
//   ovik-catalogue-shots --origin http://127.0.0.1:8790 --out /tmp/shots

#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "model/catalogue/folder_model_v2.h"
#include "my_app.h"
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
    QTextStream(stderr) << "ovik-catalogue-shots: " << why << Qt::endl;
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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption originOption(QStringLiteral("origin"), QStringLiteral("Loopback backend origin."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8790"));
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
    QObject *dashboard = nullptr;
    for (QObject *child : page()->findChildren<QObject *>()) {
        if (child->inherits("AdminDashboardViewModel"))
            dashboard = child;
    }
    if (!dashboard)
        fail(QStringLiteral("no dashboard"));
    QMetaObject::invokeMethod(dashboard, "activate", Q_ARG(QString, QStringLiteral("folders")),
                              Q_ARG(QObject *, page()));
    waitForPage(QStringLiteral("FolderManagementScreen"));
    shoot(QStringLiteral("folder-list"));

    QQuickItem *management = page();
    QMetaObject::invokeMethod(management, "showAddSheet");
    shoot(QStringLiteral("folder-form"));
    if (QObject *sheet = window->findChild<QObject *>(QStringLiteral("folderFormSheet")))
        QMetaObject::invokeMethod(sheet, "close");
    QTest::qWait(500);

    auto *folders = management->property("viewModel").value<QObject *>()->property("filteredFolders").value<QAbstractItemModel *>();
    if (!folders || folders->rowCount() == 0)
        fail(QStringLiteral("no folders listed"));
    // The folder with the most files, so that the files tab shows cards.
    QVariant first = folders->data(folders->index(0, 0), Qt::UserRole + 1);
    for (int row = 1; row < folders->rowCount(); ++row) {
        const QVariant candidate = folders->data(folders->index(row, 0), Qt::UserRole + 1);
        if (candidate.value<FolderModelv2>().file_count.value_or(0) > first.value<FolderModelv2>().file_count.value_or(0))
            first = candidate;
    }
    QMetaObject::invokeMethod(management, "openFolder", Q_ARG(QVariant, first));
    waitForPage(QStringLiteral("FolderDetailScreen"));
    shoot(QStringLiteral("files-tab"));

    findItem(page(), QStringLiteral("detailTabs"))->setProperty("currentIndex", 1);
    shoot(QStringLiteral("quiz-sets-tab"));

    QQuickItem *quizTab = findItem(page(), QStringLiteral("QuizSetsTab"));
    auto *quizSets = quizTab->property("viewModel").value<QObject *>()->property("filteredQuizSets").value<QAbstractItemModel *>();
    const QVariant quizSet = quizSets && quizSets->rowCount() > 0 ? quizSets->data(quizSets->index(0, 0), Qt::UserRole + 1)
                                                                  : QVariant();
    QMetaObject::invokeMethod(quizTab, "showFormSheet", Q_ARG(QVariant, quizSet));
    shoot(QStringLiteral("quiz-set-form"));
    return 0;
}
