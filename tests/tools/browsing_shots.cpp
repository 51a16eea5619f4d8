// ovik-browsing-shots: pictures of the content pages against a loopback backend. As a
// guest (the default) it saves the public folder list and one public folder's content; as
// a learner (--email, --password) the EPS section, a folder page's two tabs, the
// free-content list and one free folder.
//
//   ovik-browsing-shots --origin http://127.0.0.1:8792 --out /tmp/shots
//   ovik-browsing-shots --email minjun@ovik.test --password 'Learner#2024' --folder 2 --out /tmp/shots

#include "screens/navigation.h"
#include "shots_support.h"

#include <QGuiApplication>
#include <QQuickItem>

using Shots::childOfClass;
using Shots::findItem;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Shots::Session shots(QStringLiteral("ovik-browsing-shots"), QStringLiteral("http://127.0.0.1:8792"),
                         {QString(), QString(), QStringLiteral("A learner's e-mail (none: guest).")});
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Row of the folder to open."),
                                          QStringLiteral("row"), QStringLiteral("0"));
    shots.addOption(folderOption);
    shots.start(app);
    const QString email = shots.email();
    const int folderRow = shots.value(folderOption).toInt();
    // Opens the chosen folder of the list the current page shows, through the page's state.
    const auto openFolder = [&](const char *stateClass) {
        QMetaObject::invokeMethod(childOfClass(shots.page(), stateClass), "openFolder", Q_ARG(int, folderRow),
                                  Q_ARG(QObject *, shots.page()));
    };

    if (email.isEmpty()) {
        shots.waitForPage(QStringLiteral("HomePage"));
        Navigation().push(shots.page(), QStringLiteral("GuestFreeFilesQuizSets"));
        shots.waitForPage(QStringLiteral("GuestFreeFilesQuizSets"));
        shots.shoot(QStringLiteral("guest-folders"));
        openFolder("GuestFreeFilesQuizSetsState");
        shots.waitForPage(QStringLiteral("GuestFolderContentPage"));
        shots.shoot(QStringLiteral("guest-content"));
        return 0;
    }

    shots.waitForPage(QStringLiteral("UserHomePage"));
    QQuickItem *home = shots.page();
    Navigation().push(home, QStringLiteral("EPSSectionPage"), {{QStringLiteral("email"), email},
                                                              {QStringLiteral("isAdmin"), false}});
    shots.waitForPage(QStringLiteral("EPSSectionPage"));
    shots.shoot(QStringLiteral("eps-section"));
    openFolder("EPSSectionState");
    shots.waitForPage(QStringLiteral("UserFolderDetailsPage"));
    shots.shoot(QStringLiteral("folder-files"));
    findItem(shots.page(), QStringLiteral("tabBar"))->setProperty("currentIndex", 1);
    shots.shoot(QStringLiteral("folder-quiz-sets"));

    Navigation().popToFirst(shots.page());
    shots.waitForPage(QStringLiteral("UserHomePage"));
    Navigation().push(shots.page(), QStringLiteral("LoginUserFreeFilesQuizSets"),
                      {{QStringLiteral("email"), email}, {QStringLiteral("isAdmin"), false}});
    shots.waitForPage(QStringLiteral("LoginUserFreeFilesQuizSets"));
    shots.shoot(QStringLiteral("free-content"));
    openFolder("LoginUserFreeFilesQuizSetsState");
    shots.waitForPage(QStringLiteral("FreeForLoginPage"));
    shots.shoot(QStringLiteral("free-folder"));
    return 0;
}
