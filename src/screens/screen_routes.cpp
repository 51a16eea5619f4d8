/*
 * Resolves a screen's name to the full resource address of its QML file. The name is looked up in
 * one fixed table of paths relative to a shared root, and the root is put in front only after a
 * hit, so a caller gets either a complete address or an empty text. Nothing here checks that a
 * listed file exists, so a file that is moved or renamed needs its entry changed too.
 */
#include "screens/screen_routes.h"

#include <QHash>

namespace {

// Ends in a slash because the table's paths are appended to it without a separator.
const QString kRoot = QStringLiteral("qrc:/qt/qml/Ovik/screens/");

const QHash<QString, QString> &builtScreens()
{
    // Built on the first call and shared by later ones. Keys match exactly, case included. The
    // folder is spelled out since the name does not give it: FolderDetailScreen lies in catalogue,
    // FolderContentDetailScreen in access. Of two entries with the same key, the later would win.
    static const QHash<QString, QString> screens{
        {QStringLiteral("FlashScreen"), QStringLiteral("startup/FlashScreen.qml")},
        {QStringLiteral("LoginPage"), QStringLiteral("signin/LoginPage.qml")},
        {QStringLiteral("ForgotPasswordPage"), QStringLiteral("signin/ForgotPasswordPage.qml")},
        {QStringLiteral("RegisterPage"), QStringLiteral("signin/RegisterPage.qml")},
        {QStringLiteral("UserHomePage"), QStringLiteral("home/UserHomePage.qml")},
        {QStringLiteral("HomePage"), QStringLiteral("home/HomePage.qml")},
        {QStringLiteral("ContactUsPage"), QStringLiteral("contact/ContactUsPage.qml")},
        {QStringLiteral("AdminDashboardPage"), QStringLiteral("home/AdminDashboardPage.qml")},
        {QStringLiteral("UserQuizLoadPage"), QStringLiteral("quiz/UserQuizLoadPage.qml")},
        {QStringLiteral("UserQuizOverviewPage"), QStringLiteral("quiz/UserQuizOverviewPage.qml")},
        {QStringLiteral("QuizQuestionPage"), QStringLiteral("quiz/QuizQuestionPage.qml")},
        {QStringLiteral("QuizResultsPage"), QStringLiteral("quiz/QuizResultsPage.qml")},
        {QStringLiteral("QuizVideoPage"), QStringLiteral("quiz/QuizVideoPage.qml")},
        {QStringLiteral("UserNoticeScreen"), QStringLiteral("notices/UserNoticeScreen.qml")},
        {QStringLiteral("AdminNoticeScreen"), QStringLiteral("notices/AdminNoticeScreen.qml")},
        {QStringLiteral("AdminNoticeFormScreen"), QStringLiteral("notices/AdminNoticeFormScreen.qml")},
        {QStringLiteral("NoticeDetailScreen"), QStringLiteral("notices/NoticeDetailScreen.qml")},
        {QStringLiteral("QuizSetDetailPage"), QStringLiteral("authoring/QuizSetDetailPage.qml")},
        {QStringLiteral("UserManagementScreen"), QStringLiteral("users/UserManagementScreen.qml")},
        {QStringLiteral("FolderManagementScreen"), QStringLiteral("catalogue/FolderManagementScreen.qml")},
        {QStringLiteral("FolderDetailScreen"), QStringLiteral("catalogue/FolderDetailScreen.qml")},
        {QStringLiteral("GuestFreeFilesQuizSets"), QStringLiteral("browsing/GuestFreeFilesQuizSets.qml")},
        {QStringLiteral("GuestFolderContentPage"), QStringLiteral("browsing/GuestFolderContentPage.qml")},
        {QStringLiteral("UserFolderDetailsPage"), QStringLiteral("browsing/UserFolderDetailsPage.qml")},
        {QStringLiteral("EPSSectionPage"), QStringLiteral("browsing/EPSSectionPage.qml")},
        {QStringLiteral("LoginUserFreeFilesQuizSets"), QStringLiteral("browsing/LoginUserFreeFilesQuizSets.qml")},
        {QStringLiteral("FreeForLoginPage"), QStringLiteral("browsing/FreeForLoginPage.qml")},
        {QStringLiteral("GiveAccessPage"), QStringLiteral("access/GiveAccessPage.qml")},
        {QStringLiteral("GrantAccessFilesPage"), QStringLiteral("access/GrantAccessFilesPage.qml")},
        {QStringLiteral("FolderContentDetailScreen"), QStringLiteral("access/FolderContentDetailScreen.qml")},
    };
    return screens;
}

} // namespace

QString ScreenRoutes::urlFor(const QString &screen)
{
    // The iterator may be compared with cend() because builtScreens() returns a reference to one
    // hash; iterators of two copies could not be compared. For example, "LoginPage" gives the root
    // followed by signin/LoginPage.qml.
    if (const auto file = builtScreens().constFind(screen); file != builtScreens().cend())
        return kRoot + *file;
    return {};
}
