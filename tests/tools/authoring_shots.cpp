// ovik-authoring-shots: signs in as an administrator on a loopback backend, walks from the
// dashboard to a folder's quiz-sets tab, clicks a quiz set's card as a user would, and saves
// pictures of its question list and of the question editor: a stored question with its
// choices, and a picture newly attached to one choice.
//
//   ovik-authoring-shots --origin http://127.0.0.1:8795 --out /tmp/shots

#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "my_app.h"
#include "utils/banner_host.h"
#include "view_model/signin/auth_view_model.h"

#include <QAbstractItemModel>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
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
    QTextStream(stderr) << "ovik-authoring-shots: " << why << Qt::endl;
    std::exit(1);
}

QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(findItems(child, name));
    return found;
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> items = findItems(root, name);
    return items.isEmpty() ? nullptr : items.constFirst();
}

// The id of a catalogue record, a gadget in the list models.
qint64 recordId(const QVariant &record)
{
    if (const QMetaObject *meta = record.metaType().metaObject()) {
        const int at = meta->indexOfProperty("id");
        if (at >= 0)
            return meta->property(at).readOnGadget(record.constData()).toLongLong();
    }
    return record.toMap().value(QStringLiteral("id")).toLongLong();
}

// A picture as an administrator might pick it: a sign drawn on a coloured card.
QString writePicture(const QDir &folder)
{
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0xF4, 0xD6));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF5, 0x9E, 0x0B));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(240, 160), 120, 120);
    painter.setPen(QPen(Qt::white, 18));
    painter.drawLine(QPointF(240, 90), QPointF(240, 180));
    painter.drawPoint(QPointF(240, 225));
    painter.end();
    const QString path = folder.filePath(QStringLiteral("caution-sign.png"));
    if (!image.save(path))
        fail(QStringLiteral("cannot write ") + path);
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MyApp::configure();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption originOption(QStringLiteral("origin"), QStringLiteral("Loopback backend origin."),
                                          QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8795"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("dir"), QStringLiteral("."));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Id of the folder to open."),
                                          QStringLiteral("id"), QStringLiteral("1"));
    const QCommandLineOption quizSetOption(QStringLiteral("quiz-set"),
                                           QStringLiteral("Id of the folder's quiz set to open."),
                                           QStringLiteral("id"), QStringLiteral("1"));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("Administrator e-mail."),
                                         QStringLiteral("email"), QStringLiteral("admin@ovik.test"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Its password."),
                                            QStringLiteral("password"), QStringLiteral("Admin#2024"));
    parser.addOptions({originOption, outOption, folderOption, quizSetOption, emailOption, passwordOption});
    parser.process(app);
    if (!AppUrl::setBaseForTesting(parser.value(originOption)))
        fail(QStringLiteral("the origin must be http on a loopback host"));
    const QDir out(parser.value(outOption));
    const qint64 folderId = parser.value(folderOption).toLongLong();
    const qint64 quizSetId = parser.value(quizSetOption).toLongLong();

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
    const auto click = [window](QQuickItem *target) {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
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

    QQuickItem *management = page();
    auto *folders = management->property("viewModel").value<QObject *>()->property("filteredFolders").value<QAbstractItemModel *>();
    QVariant folder;
    for (int row = 0; folders && row < folders->rowCount(); ++row) {
        const QVariant record = folders->data(folders->index(row, 0), Qt::UserRole + 1);
        if (recordId(record) == folderId)
            folder = record;
    }
    if (!folder.isValid())
        fail(QStringLiteral("folder %1 is not listed").arg(folderId));
    QMetaObject::invokeMethod(management, "openFolder", Q_ARG(QVariant, folder));
    waitForPage(QStringLiteral("FolderDetailScreen"));
    findItem(page(), QStringLiteral("detailTabs"))->setProperty("currentIndex", 1);
    QTest::qWait(1500);

    // The card's name, clicked as a user would: the card pushes the question list.
    QQuickItem *card = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                for (QQuickItem *item : findItems(page(), QStringLiteral("quizSetCard"))) {
                    if (recordId(item->property("record")) == quizSetId)
                        card = item;
                }
                return card != nullptr;
            },
            10000))
        fail(QStringLiteral("quiz set %1 has no card").arg(quizSetId));
    click(findItem(card, QStringLiteral("quizSetName")));
    waitForPage(QStringLiteral("QuizSetDetailPage"));

    QQuickItem *detail = page();
    QObject *viewModel = detail->property("viewModel").value<QObject *>();
    if (!QTest::qWaitFor([&] { return !viewModel->property("isLoading").toBool(); }, 10000))
        fail(QStringLiteral("the questions did not load"));
    QTest::qWait(2500); // pictures of the cards
    shoot(QStringLiteral("question-list"));

    // Further down, a screen at a time: the other cards, the passage among them.
    QQuickItem *list = findItem(detail, QStringLiteral("questionList"));
    const double top = list->property("contentY").toReal();
    for (int step = 1; step <= 3; ++step) {
        list->setProperty("contentY", std::min(top + step * 600.0, top + list->property("maxOffset").toReal()));
        QTest::qWait(2000);
        shoot(QStringLiteral("question-list-%1").arg(step + 1));
    }
    list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());

    // The first question in the editor, with a picture newly attached to choice B.
    QObject *pageState = detail->findChild<QObject *>(QStringLiteral("pageState"));
    QMetaObject::invokeMethod(pageState, "startEdit", Q_ARG(int, 0));
    QTemporaryDir pictures;
    const QString picture = writePicture(QDir(pictures.path()));
    QMetaObject::invokeMethod(viewModel, "pickChoiceFile", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("image")),
                              Q_ARG(QUrl, QUrl::fromLocalFile(picture)));
    QTest::qWait(2500);
    shoot(QStringLiteral("editor-question"));

    QQuickItem *body = findItem(window->contentItem(), QStringLiteral("editorBody"));
    auto *flick = body ? body->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!flick)
        fail(QStringLiteral("no editor body"));
    QQuickItem *choiceB = findItem(window->contentItem(), QStringLiteral("choiceEditorB"));
    if (choiceB) {
        const QPointF at = choiceB->mapToItem(flick->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        flick->setProperty("contentY", at.y() - 40);
    }
    QTest::qWait(1500);
    shoot(QStringLiteral("editor-choices"));
    return 0;
}
