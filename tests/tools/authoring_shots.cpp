// ovik-authoring-shots: signs in as an administrator on a loopback backend, walks from the
// dashboard to a folder's quiz-sets tab, clicks a quiz set's card as a user would, and saves
// pictures of its question list and of the question editor: a stored question with its
// choices, and a picture newly attached to one choice.
//
//   ovik-authoring-shots --origin http://127.0.0.1:8795 --out /tmp/shots

#include "shots_support.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using Shots::fail;
using Shots::findItem;
using Shots::findItems;

namespace {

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
    Shots::Session shots(QStringLiteral("ovik-authoring-shots"), QStringLiteral("http://127.0.0.1:8795"),
                         {QStringLiteral("admin@ovik.test"), QStringLiteral("Admin#2024"), QStringLiteral("Administrator e-mail.")});
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Id of the folder to open."),
                                          QStringLiteral("id"), QStringLiteral("1"));
    const QCommandLineOption quizSetOption(QStringLiteral("quiz-set"),
                                           QStringLiteral("Id of the folder's quiz set to open."),
                                           QStringLiteral("id"), QStringLiteral("1"));
    shots.addOption(folderOption);
    shots.addOption(quizSetOption);
    shots.start(app);
    const qint64 folderId = shots.value(folderOption).toLongLong();
    const qint64 quizSetId = shots.value(quizSetOption).toLongLong();
    QQuickWindow *window = shots.window();
    const auto page = [&shots] { return shots.page(); };
    const auto waitForPage = [&shots](const QString &name) { shots.waitForPage(name); };
    const auto shoot = [&shots](const QString &name) { shots.shoot(name); };
    const auto click = [&shots](QQuickItem *target) { shots.click(target); };

    waitForPage(QStringLiteral("AdminDashboardPage"));
    QObject *dashboard = nullptr;
    for (QObject *child : page()->findChildren<QObject *>()) {
        if (child->inherits("AdminDashboardState"))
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
