// ovik-catalogue-shots: signs in as an administrator on a loopback backend, opens the
// library administration from the dashboard as its tile would, and saves a picture of
// each of its main screens: the folder list, the folder form, the files tab, the
// quiz-sets tab and the quiz-set form.
//
//   ovik-catalogue-shots --origin http://127.0.0.1:8790 --out /tmp/shots

#include "model/catalogue/folder_model_v2.h"
#include "shots_support.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using Shots::fail;
using Shots::findItem;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Shots::Session shots(QStringLiteral("ovik-catalogue-shots"), QStringLiteral("http://127.0.0.1:8790"),
                         {QStringLiteral("admin@ovik.test"), QStringLiteral("Admin#2024"), QStringLiteral("Administrator e-mail.")});
    shots.start(app);

    shots.waitForPage(QStringLiteral("AdminDashboardPage"));
    QMetaObject::invokeMethod(Shots::childOfClass(shots.page(), "AdminDashboardState"), "activate", Q_ARG(QString, QStringLiteral("folders")),
                              Q_ARG(QObject *, shots.page()));
    shots.waitForPage(QStringLiteral("FolderManagementScreen"));
    shots.shoot(QStringLiteral("folder-list"));

    QQuickItem *management = shots.page();
    QMetaObject::invokeMethod(management, "showAddSheet");
    shots.shoot(QStringLiteral("folder-form"));
    if (QObject *sheet = shots.window()->findChild<QObject *>(QStringLiteral("folderFormSheet")))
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
    shots.waitForPage(QStringLiteral("FolderDetailScreen"));
    shots.shoot(QStringLiteral("files-tab"));

    findItem(shots.page(), QStringLiteral("detailTabs"))->setProperty("currentIndex", 1);
    shots.shoot(QStringLiteral("quiz-sets-tab"));

    QQuickItem *quizTab = findItem(shots.page(), QStringLiteral("QuizSetsTab"));
    auto *quizSets = quizTab->property("viewModel").value<QObject *>()->property("filteredQuizSets").value<QAbstractItemModel *>();
    const QVariant quizSet = quizSets && quizSets->rowCount() > 0 ? quizSets->data(quizSets->index(0, 0), Qt::UserRole + 1)
                                                                  : QVariant();
    QMetaObject::invokeMethod(quizTab, "showFormSheet", Q_ARG(QVariant, quizSet));
    shots.shoot(QStringLiteral("quiz-set-form"));
    return 0;
}
