// ovik-access-shots: signs in as an administrator on a loopback backend and saves a picture
// of each user and access administration screen: the user list, the user form, the give
// access page, one learner's grant page (with two items ticked), the folder list of the
// access-type editor and one folder's access types.
//
//   ovik-access-shots --origin http://127.0.0.1:8793 --out /tmp/shots

#include "screens/access/give_access_rules.h"
#include "shots_support.h"
#include "utils/app_navigator.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using Shots::fail;
using Shots::findItem;

namespace {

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
    Shots::Session shots(QStringLiteral("ovik-access-shots"), QStringLiteral("http://127.0.0.1:8793"),
                         {QStringLiteral("admin@ovik.test"), QStringLiteral("Admin#2024"), QStringLiteral("Administrator e-mail.")});
    shots.start(app);
    auto *navigator = shots.window()->findChild<AppNavigator *>();
    if (!navigator)
        fail(QStringLiteral("no navigator"));

    shots.waitForPage(QStringLiteral("AdminDashboardPage"));
    navigator->push(QStringLiteral("UserManagementScreen"));
    shots.waitForPage(QStringLiteral("UserManagementScreen"));
    shots.shoot(QStringLiteral("user-list"));

    QMetaObject::invokeMethod(shots.page(), "showAddSheet");
    shots.shoot(QStringLiteral("user-form"));
    navigator->popToFirst();
    shots.waitForPage(QStringLiteral("AdminDashboardPage"));

    navigator->push(QStringLiteral("GiveAccessPage"));
    shots.waitForPage(QStringLiteral("GiveAccessPage"));
    shots.shoot(QStringLiteral("give-access"));

    // A learner's grant page, with the first not-granted file and quiz set ticked.
    QQuickItem *giveAccess = shots.page();
    auto *people = findItem(giveAccess, QStringLiteral("personList_user"));
    const QVariant person = firstRecord(people ? people->property("model").value<QAbstractItemModel *>() : nullptr);
    const QVariantMap values = GiveAccessRules::grantPageValues(person, false);
    if (values.isEmpty())
        fail(QStringLiteral("no learner listed"));
    navigator->push(QStringLiteral("GrantAccessFilesPage"), values);
    shots.waitForPage(QStringLiteral("GrantAccessFilesPage"));
    for (const QString &card : {QStringLiteral("fileCard_0"), QStringLiteral("quizSetCard_0")}) {
        QQuickItem *check = findItem(findItem(shots.page(), card), QStringLiteral("itemCheck"));
        if (!check)
            continue;
        check->setProperty("checked", true);
        QMetaObject::invokeMethod(check, "toggled");
    }
    shots.shoot(QStringLiteral("grant-page"));
    if (QQuickItem *revoke = findItem(shots.page(), QStringLiteral("modeRevoke")))
        QMetaObject::invokeMethod(revoke, "clicked");
    shots.shoot(QStringLiteral("grant-page-revoke"));
    navigator->pop(shots.page());
    shots.waitForPage(QStringLiteral("GiveAccessPage"));

    if (QQuickItem *tab = findItem(shots.page(), QStringLiteral("outerTab_1")))
        QMetaObject::invokeMethod(tab, "clicked");
    QTest::qWait(1500);
    shots.shoot(QStringLiteral("access-type-folders"));

    QQuickItem *folderTab = findItem(shots.page(), QStringLiteral("FolderContentTab"));
    if (!folderTab)
        fail(QStringLiteral("no folder tab"));
    const QVariant folder = firstRecord(findItem(folderTab, QStringLiteral("folderList"))
                                            ->property("model")
                                            .value<QAbstractItemModel *>());
    if (!folder.isValid())
        fail(QStringLiteral("no folders listed"));
    QMetaObject::invokeMethod(folderTab, "openFolder", Q_ARG(QVariant, folder));
    shots.waitForPage(QStringLiteral("FolderContentDetailScreen"));
    shots.shoot(QStringLiteral("access-type-editor"));
    return 0;
}
