#include "screens/screen_routes.h"

#include <QHash>

namespace {

const QString kRoot = QStringLiteral("qrc:/qt/qml/Ovik/screens/");

const QHash<QString, QString> &builtScreens()
{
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
        {QStringLiteral("NoticeImageViewer"), QStringLiteral("notices/NoticeImageViewer.qml")},
        {QStringLiteral("QuizSetDetailPage"), QStringLiteral("authoring/QuizSetDetailPage.qml")},
        {QStringLiteral("UserManagementScreen"), QStringLiteral("users/UserManagementScreen.qml")},
    };
    return screens;
}

// Screens of later subsystems, with the title their placeholder shows.
const QHash<QString, QString> &placeholderTitles()
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("LoginUserFreeFilesQuizSets"), QStringLiteral("Free Files & Quiz Sets")},
        {QStringLiteral("EPSSectionPage"), QStringLiteral("EPS TOPIK New UBT")},
        {QStringLiteral("GuestFreeFilesQuizSets"), QStringLiteral("OVIK UTB")},
        {QStringLiteral("FolderManagementScreen"), QStringLiteral("Manage Folders")},
        {QStringLiteral("GiveAccessPage"), QStringLiteral("Give Access")},
    };
    return titles;
}

} // namespace

QString ScreenRoutes::urlFor(const QString &screen)
{
    if (const auto file = builtScreens().constFind(screen); file != builtScreens().cend())
        return kRoot + *file;
    if (isPlaceholder(screen))
        return kRoot + QStringLiteral("widgets/ComingSoonPage.qml");
    return {};
}

QVariantMap ScreenRoutes::propertiesFor(const QString &screen, const QVariantMap &properties)
{
    if (isPlaceholder(screen))
        return {{QStringLiteral("title"), placeholderTitles().value(screen)}};
    return properties;
}

bool ScreenRoutes::isPlaceholder(const QString &screen)
{
    return placeholderTitles().contains(screen);
}
