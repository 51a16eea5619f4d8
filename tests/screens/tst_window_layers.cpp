#include "app_window.h"
#include "endpoints/app_url.h"
#include "resource/app_colors.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "screens/catalogue/file_download_action.h"
#include "screens/catalogue/folder_theme.h"
#include "utils/banner_host.h"
#include "utils/utils.h"

#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";
const char *kOneFolder = R"({"success":true,"data":{"folders":[{"id":3,"name":"Reading","file_count":1}],"pagination":{"total":1,"current_page":1,"last_page":1}}})";
const char *kFiles = R"({"success":true,"data":{"files":[],"pagination":{"total_items":0,"total_pages":1}}})";
const char *kQuizSets = R"({"success":true,"data":{"quiz_sets":[],"total":0,"per_page":12}})";
const char *kQuestions = R"({"success":true,"data":{"questions":[],"total":0,"per_page":8}})";

// Every item of a type in the visual tree below root.
QList<QQuickItem *> itemsOfType(QQuickItem *root, const char *className)
{
    QList<QQuickItem *> found;
    if (root->inherits(className))
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += itemsOfType(child, className);
    return found;
}
} // namespace

// What the real window draws on top: the message banners over every page, sheet and
// dialog and clear of the snack bars, and the labels of buttons and tabs as written.
class TestWindowLayers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // First: the window's engine loads the themes here for the first time.
    void themesLoadWithoutACycle();
    void refusalShowsOverTheOpenFolderSheet();
    void bannerShowsOverTheQuestionEditor();
    void bannerAndSnackBarShareTheFootWithoutOverlapping();
    void buttonAndTabLabelsAreDrawnAsWritten();
    void noAppToOpenAFileIsShownInTheWarningTone();

private:
    std::unique_ptr<AppWindow> openManagement();
    QQuickItem *openFolderSheet(AppWindow &app);
    // The card of the banner on view, once it has slid into place.
    QQuickItem *restingBanner(AppWindow &app);

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestWindowLayers::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms, .catalogueReloadPause = 10ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answerJson("GET", "/api/folders", 200, kOneFolder);
    m_server->answerJson("GET", "/api/folders/3/files", 200, kFiles);
    m_server->answerJson("GET", "/api/quiz-sets", 200, kQuizSets);
    m_server->answerJson("GET", "/api/quiz-sets/7/questions", 200, kQuestions);
}

void TestWindowLayers::cleanup()
{
    m_env.reset();
    m_server.reset();
}

// The screens' QML themes load side by side: a theme that imported its own module would
// depend on every other theme of it, and two such would make a cycle the engine reports.
void TestWindowLayers::themesLoadWithoutACycle()
{
    QTest::failOnWarning(QRegularExpression(u"Cyclic dependency"_s));
    auto app = openManagement();
    QVERIFY(app);
    for (const QString &theme : {u"UMTheme"_s, u"AuthoringTheme"_s, u"QuizTheme"_s})
        QVERIFY2(themeValue(app->engine, theme, "accent").value<QColor>().isValid(), qPrintable(theme));
}

std::unique_ptr<AppWindow> TestWindowLayers::openManagement()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, 5000))
        return {};
    QQuickItem *tile = app->find(u"tile_folders"_s);
    if (!AppWindow::waitUntilAtRest(tile))
        return {};
    app->click(tile);
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"FolderManagementScreen"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

QQuickItem *TestWindowLayers::openFolderSheet(AppWindow &app)
{
    QQuickItem *button = app.waitForShown(u"newFolderButton"_s);
    if (!button || !AppWindow::waitUntilAtRest(button))
        return nullptr;
    app.click(button);
    QQuickItem *title = app.waitForShown(u"sheetTitle"_s);
    return title && AppWindow::waitUntilAtRest(title) ? title : nullptr;
}

QQuickItem *TestWindowLayers::restingBanner(AppWindow &app)
{
    QQuickItem *message = nullptr;
    if (!QTest::qWaitFor([&] { return (message = app.find(u"bannerMessage"_s)); }, 5000))
        return nullptr;
    // The message's card: the banner as a whole, where a press would land on it.
    QQuickItem *card = message->parentItem()->parentItem()->parentItem();
    return AppWindow::waitUntilAtRest(card, 5000) ? card : nullptr;
}

void TestWindowLayers::refusalShowsOverTheOpenFolderSheet()
{
    auto app = openManagement();
    QVERIFY(app);
    QVERIFY(openFolderSheet(*app));

    m_server->answerJson("POST", "/api/folders", 422,
                         R"({"success":false,"message":"A folder with this name already exists"})");
    QQuickItem *field = app->waitForShown(u"folderNameField"_s);
    QVERIFY(field);
    app->type(field, u"Reading"_s);
    app->click(app->find(u"submitFolder"_s));

    QQuickItem *card = restingBanner(*app);
    QVERIFY(card);
    QCOMPARE(app->find(u"bannerMessage"_s)->property("text").toString(), u"A folder with this name already exists"_s);
    // The sheet stays open by design, and the banner lies over it and its dimming.
    QObject *sheet = app->window->findChild<QObject *>(u"folderFormSheet"_s);
    QVERIFY(sheet && sheet->property("opened").toBool());
    QVERIFY(app->isOnTop(card));
    // A press on the banner reaches the banner and leaves the sheet open.
    const QPoint start = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
    QTest::mousePress(app->window, Qt::LeftButton, Qt::NoModifier, start);
    for (int dy = 10; dy <= 120; dy += 10)
        QTest::mouseMove(app->window, start - QPoint(0, dy), 10);
    QTest::mouseRelease(app->window, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 120), 10);
    QTRY_COMPARE_WITH_TIMEOUT(app->window->findChild<BannerHost *>()->rowCount(), 0, 1000);
    QVERIFY(sheet->property("opened").toBool());
}

void TestWindowLayers::bannerShowsOverTheQuestionEditor()
{
    auto app = std::make_unique<AppWindow>();
    QVERIFY(app->isReady());
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    QVERIFY(app->pushScreen(u"QuizSetDetailPage"_s, {{u"quizSetId"_s, 7}, {u"quizSetName"_s, u"Mock 1"_s}}));
    QQuickItem *add = app->waitForShown(u"addButton"_s);
    QVERIFY(add && AppWindow::waitUntilAtRest(add));
    app->click(add);
    QQuickItem *editor = app->waitForShown(u"editorPanel"_s);
    QVERIFY(editor && AppWindow::waitUntilAtRest(editor));

    // As the editor's view model reports a refused save.
    Utils::showErrorBanner(u"Choice A must have text or a file"_s, app->currentPage());
    QQuickItem *card = restingBanner(*app);
    QVERIFY(card);
    QVERIFY(app->find(u"questionEditor"_s)->isVisible());
    QVERIFY(app->isOnTop(card));
}

void TestWindowLayers::bannerAndSnackBarShareTheFootWithoutOverlapping()
{
    auto app = openManagement();
    QVERIFY(app);
    QVERIFY(openFolderSheet(*app));
    Utils::showErrorBanner(u"Please enter a folder name"_s, app->currentPage());
    QQuickItem *card = restingBanner(*app);
    QVERIFY(card);

    // The sheet's own snack bar comes up at the foot while the banner is on view.
    QObject *snackBar = app->window->findChild<QObject *>(u"folderFormSheet"_s)->findChild<QObject *>(u"snackBar"_s);
    QVERIFY(snackBar);
    QMetaObject::invokeMethod(snackBar, "show", Q_ARG(QString, u"Icon is too large"_s), Q_ARG(bool, false),
                              Q_ARG(int, 4000));
    QQuickItem *snackMessage = nullptr;
    QTRY_VERIFY((snackMessage = app->find(u"snackBarMessage"_s)) && snackMessage->isVisible());
    auto *snackItem = snackBar->property("background").value<QQuickItem *>();
    QVERIFY(AppWindow::waitUntilAtRest(snackItem));
    QVERIFY(AppWindow::waitUntilAtRest(card));

    const QRectF bannerRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const QRectF snackRect = snackItem->mapRectToScene(QRectF(0, 0, snackItem->width(), snackItem->height()));
    QVERIFY2(!bannerRect.intersects(snackRect),
             qPrintable(u"banner %1..%2, snack bar %3..%4"_s.arg(bannerRect.top()).arg(bannerRect.bottom())
                            .arg(snackRect.top()).arg(snackRect.bottom())));
    QVERIFY(bannerRect.bottom() <= snackRect.top());
    QVERIFY(app->isOnTop(card));
    // The bar as a whole (its popup item, holding its background and message) is on top too.
    QVERIFY(app->isOnTop(snackItem->parentItem()));

    // Once the snack bar has gone the banner returns to the foot.
    QMetaObject::invokeMethod(snackBar, "close");
    QTRY_VERIFY(!snackBar->property("visible").toBool());
    QTRY_VERIFY(card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).bottom()
                > app->window->height() - 20);
}

void TestWindowLayers::buttonAndTabLabelsAreDrawnAsWritten()
{
    auto app = std::make_unique<AppWindow>();
    QVERIFY(app->isReady());
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    QTRY_VERIFY(app->isSettled());
    // What a button draws is its content item, with the font the button resolved.
    const auto drawnCase = [](QQuickItem *button) {
        auto *label = button->property("contentItem").value<QQuickItem *>();
        return label ? label->property("font").value<QFont>().capitalization() : QFont::AllUppercase;
    };

    // A dialog's buttons, in the window's overlay: the logout confirmation.
    QObject *dialog = app->findObject(u"logoutDialog"_s);
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    QQuickItem *cancel = app->waitForShown(u"cancelLogoutButton"_s);
    QVERIFY(cancel);
    QCOMPARE(drawnCase(cancel), QFont::MixedCase);
    QCOMPARE(drawnCase(app->find(u"confirmLogoutButton"_s)), QFont::MixedCase);
    QMetaObject::invokeMethod(dialog, "close");
    QTRY_VERIFY(!dialog->property("visible").toBool());

    // The tabs of a folder page.
    QQuickItem *tile = app->find(u"tile_folders"_s);
    QVERIFY(AppWindow::waitUntilAtRest(tile));
    app->click(tile);
    QTRY_COMPARE(app->currentPageName(), u"FolderManagementScreen"_s);
    QQuickItem *card = app->waitForShown(u"folderCard"_s);
    QVERIFY(card && AppWindow::waitUntilAtRest(card));
    app->click(card);
    QTRY_COMPARE(app->currentPageName(), u"FolderDetailScreen"_s);
    QTRY_VERIFY(app->isSettled());
    const QList<QQuickItem *> tabs = itemsOfType(app->currentPage(), "QQuickTabButton");
    QCOMPARE(tabs.size(), 2);
    for (QQuickItem *tab : tabs)
        QCOMPARE(drawnCase(tab), QFont::MixedCase);
    QCOMPARE(app->find(u"filesTabButton"_s)->property("contentItem").value<QQuickItem *>()->property("text").toString(),
             u"Files"_s);
}

void TestWindowLayers::noAppToOpenAFileIsShownInTheWarningTone()
{
    auto app = openManagement();
    QVERIFY(app);
    QQuickItem *card = app->waitForShown(u"folderCard"_s);
    QVERIFY(card && AppWindow::waitUntilAtRest(card));
    app->click(card);
    QTRY_VERIFY(app->currentPageName() == u"FolderDetailScreen"_s && app->isSettled());
    auto *downloads = app->currentPage()->findChild<FileDownloadAction *>(u"fileDownloads"_s);
    QVERIFY(downloads);

    // As the files tab's "Open" reports a saved file that no application opens.
    Q_EMIT downloads->message(u"No app found to open this file: No application found to open this file"_s,
                              FileDownloadAction::Tone::Warning, 0);
    QObject *bar = app->currentPage()->findChild<QObject *>(u"snackBar"_s);
    QVERIFY(bar);
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(app->find(u"snackBarMessage"_s)->property("text").toString(),
             u"No app found to open this file: No application found to open this file"_s);
    auto *background = bar->property("background").value<QQuickItem *>();
    QCOMPARE(background->property("color").value<QColor>(), FolderTheme::warning());

    // A failure, next in the queue, keeps its red.
    Q_EMIT downloads->message(u"Download failed (500)"_s, FileDownloadAction::Tone::Error, 0);
    QTRY_COMPARE_WITH_TIMEOUT(app->find(u"snackBarMessage"_s)->property("text").toString(), u"Download failed (500)"_s,
                              6000);
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(background->property("color").value<QColor>(), AppColors::snackFailure());
}

OVIK_TEST_MAIN(TestWindowLayers)
#include "tst_window_layers.moc"
