// ovik-notice-shots: signs in on a loopback backend, opens the notices from the home page's
// tile as a user would, and saves a picture of each notice screen. As a learner: the
// reader's list, a notice with images and files (top and scrolled to its files) and the
// full-screen viewer. As an administrator: the administrator's list and the form editing
// a notice with attachments.
//
//   ovik-notice-shots --origin http://127.0.0.1:8794 --out /tmp/shots --email minjun@ovik.test --password 'Learner#2024'

#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "model/notices/notice_model.h"
#include "my_app.h"
#include "utils/banner_host.h"
#include "view_model/notices/notice_view_model.h"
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
    QTextStream(stderr) << "ovik-notice-shots: " << why << Qt::endl;
    std::exit(1);
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findByType(QQuickItem *root, const char *typeName)
{
    if (!root)
        return nullptr;
    if (QByteArray(root->metaObject()->className()).startsWith(typeName))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findByType(child, typeName))
            return found;
    }
    return nullptr;
}

// The listed notice with other files and the most images, else the one with most files.
std::optional<NoticeModel> richestNotice(const NoticeViewModel &viewModel)
{
    std::optional<NoticeModel> best;
    qsizetype bestScore = -1;
    for (const NoticeModel &notice : viewModel.filteredNotices()) {
        const auto attachments = notice.attachmentList();
        const auto images = std::count_if(attachments.cbegin(), attachments.cend(), [](const auto &a) { return a.isImage(); });
        const bool files = images < attachments.size();
        const qsizetype score = (images > 0 && files ? 1000 : 0) + images * 10 + attachments.size();
        if (score > bestScore) {
            best = notice;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption originOption(QStringLiteral("origin"), QStringLiteral("Loopback backend origin."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8794"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("Account e-mail (a learner or an administrator)."),
                                         QStringLiteral("email"), QStringLiteral("minjun@ovik.test"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Its password."),
                                            QStringLiteral("password"), QStringLiteral("Learner#2024"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                                        QStringLiteral("1000x760"));
    parser.addOptions({originOption, outOption, emailOption, passwordOption, sizeOption});
    parser.process(app);
    if (!AppUrl::setBaseForTesting(parser.value(originOption)))
        fail(QStringLiteral("the origin must be http on a loopback host"));
    const QDir out(parser.value(outOption));
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    if (size.size() != 2)
        fail(QStringLiteral("the size reads WxH"));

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
    window->resize(size.at(0).toInt(), size.at(1).toInt());
    const auto page = [stack] { return stack->property("currentItem").value<QQuickItem *>(); };
    const auto waitFor = [&](const std::function<bool()> &ready, const QString &what) {
        if (!QTest::qWaitFor(ready, 20000))
            fail(QStringLiteral("no ") + what);
    };
    const auto waitForPage = [&](const QStringList &names) {
        waitFor([&] { return page() && names.contains(page()->objectName()) && !stack->property("busy").toBool(); },
                names.join(QStringLiteral(" or ")));
        QTest::qWait(1200);
    };
    const auto shoot = [&](const QString &name) {
        QTest::qWait(900);
        const QString path = out.filePath(name + QStringLiteral(".png"));
        if (!window->grabWindow().save(path))
            fail(QStringLiteral("cannot save ") + path);
        QTextStream(stdout) << "shot: " << path << Qt::endl;
    };
    const auto click = [&](QQuickItem *item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };

    waitForPage({QStringLiteral("UserHomePage"), QStringLiteral("AdminDashboardPage")});
    const bool admin = page()->objectName() == QLatin1String("AdminDashboardPage");
    QQuickItem *tile = findItem(page(), QStringLiteral("tile_notices"));
    if (!tile)
        fail(QStringLiteral("no notices tile"));
    click(tile);
    waitForPage({admin ? QStringLiteral("AdminNoticeScreen") : QStringLiteral("UserNoticeScreen")});
    QQuickItem *list = page();
    auto *viewModel = list->property("viewModel").value<NoticeViewModel *>();
    if (!viewModel)
        fail(QStringLiteral("no notice view model"));
    waitFor([&] { return !viewModel->isLoading() && !viewModel->filteredNotices().isEmpty(); }, QStringLiteral("notices"));
    const std::optional<NoticeModel> notice = richestNotice(*viewModel);
    if (!notice)
        fail(QStringLiteral("no notice to open"));

    if (admin) {
        shoot(QStringLiteral("admin-list"));
        QMetaObject::invokeMethod(list, "goToEdit", Q_ARG(QVariant, QVariant::fromValue(*notice)));
        waitForPage({QStringLiteral("AdminNoticeFormScreen")});
        QTest::qWait(1500);
        shoot(QStringLiteral("admin-form"));
        if (auto *flick = findByType(page(), "QQuickFlickable")) {
            flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
            shoot(QStringLiteral("admin-form-files"));
        }
        return 0;
    }

    shoot(QStringLiteral("reader-list"));
    QQuickItem *listView = findByType(list, "NoticeListView");
    if (!listView)
        fail(QStringLiteral("no notice list"));
    QMetaObject::invokeMethod(listView, "viewRequested", Q_ARG(QVariant, QVariant::fromValue(*notice)));
    waitForPage({QStringLiteral("NoticeDetailScreen")});
    QTest::qWait(1500);
    shoot(QStringLiteral("notice-detail"));
    if (QQuickItem *scroll = findItem(page(), QStringLiteral("noticeDetailScroll"))) {
        scroll->setProperty("contentY", std::max(0.0, scroll->property("contentHeight").toReal() - scroll->height()));
        shoot(QStringLiteral("notice-detail-files"));
        scroll->setProperty("contentY", 0.0);
        QTest::qWait(300);
    }
    QQuickItem *thumb = findItem(page(), QStringLiteral("noticeImageThumb"));
    if (!thumb)
        fail(QStringLiteral("the notice shows no image"));
    click(thumb);
    waitForPage({QStringLiteral("NoticeImageViewer")});
    QTest::qWait(1500);
    shoot(QStringLiteral("image-viewer"));
    return 0;
}
