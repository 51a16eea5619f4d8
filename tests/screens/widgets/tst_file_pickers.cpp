#include "app_window.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/several_files_dialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";
const char *kFiles = R"({"success":true,"data":{"files":[{"id":21,"folder_id":3,"name":"Week 1","file_path":"f/w1.pdf","status":"active"}],"pagination":{"total_items":1,"total_pages":1}}})";

// The modules a QML text imports by name ("import QtQuick.Controls 2.15 as C" gives
// "QtQuick.Controls"); folders imported by path are left out.
QSet<QString> importsOf(const QString &path)
{
    static const QRegularExpression import(QStringLiteral(R"(^\s*import\s+([A-Za-z_][\w.]*))"),
                                           QRegularExpression::MultilineOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> modules;
    for (auto it = import.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        modules.insert(it.next().captured(1));
    return modules;
}

QSet<QString> importsUnder(const QString &folder)
{
    QSet<QString> modules;
    QDirIterator it(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        modules.unite(importsOf(it.next()));
    return modules;
}

} // namespace

// Every file picker of the application, opened for real in the application's window by the
// control a user clicks, a file chosen in the dialog itself, and the screen given the file.
class TestFilePickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registrationPhoto();
    void userFormPhoto();
    void folderIcon();
    void fileUploadIconAndReplace();
    void quizSetIcon();
    void questionMedia();
    void noticeAttachesSeveralFilesAtOnce();
    // Last: its bare engine must not be the first to load Qt Quick Controls.
    void everyQmlModuleIsInstalled();

private:
    std::unique_ptr<AppWindow> openWindow();
    QQuickItem *waitFor(AppWindow &app, const QString &name);
    void tap(AppWindow &app, const QString &name);
    void chooseInDialog(AppWindow &app, const QString &pickerName, const QString &fileName);
    void pickIcon(AppWindow &app, const QString &sheetName);
    [[nodiscard]] static bool openFolder(AppWindow &app);
    [[nodiscard]] QString home(const QString &name) const { return m_home.filePath(name); }

    QTemporaryDir m_home;
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestFilePickers::initTestCase()
{
    // The dialogs open in the home folder, where the files to choose are.
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(home(u"photo.png"_s)));
    const QList<std::pair<QString, QByteArray>> files{
        {u"notes.pdf"_s, QByteArray("%PDF-1.4\n%\xe2\xe3\n")},
        {u"week 2.pdf"_s, QByteArray("%PDF-1.4\n%\xe2\xe3\n2")},
        {u"clip.mp3"_s, QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray(64, '\0')},
        {u"clip.mp4"_s, QByteArray("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00mp42isom", 24) + QByteArray(64, '\0')},
    };
    for (const auto &[name, bytes] : files) {
        QFile file(home(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

void TestFilePickers::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answerJson("GET", "/api/folders", 200,
                         R"({"success":true,"data":{"folders":[],"pagination":{"total":0,"current_page":1,"last_page":1}}})");
    m_server->answerJson("GET", "/api/folders/3/files", 200, kFiles);
    m_server->answerJson("GET", "/api/quiz-sets", 200, R"({"success":true,"data":{"quiz_sets":[],"total":0,"per_page":12}})");
    m_server->answerJson("GET", "/api/quiz-sets/7/questions", 200,
                         R"({"success":true,"data":{"questions":[],"total":0,"per_page":8}})");
    m_server->answerJson("GET", "/api/users", 200, R"({"success":true,"data":{"users":[],"total":0}})");
    m_server->answerJson("GET", "/api/notices", 200, R"({"success":true,"data":{"notices":[],"total":0}})");
}

void TestFilePickers::cleanup()
{
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestFilePickers::openWindow()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

QQuickItem *TestFilePickers::waitFor(AppWindow &app, const QString &name)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = app.find(name)) && item->isVisible(); }, 5000);
    return item;
}

void TestFilePickers::tap(AppWindow &app, const QString &name)
{
    QQuickItem *item = waitFor(app, name);
    QVERIFY2(item, qPrintable(name));
    QVERIFY2(AppWindow::waitUntilAtRest(item), qPrintable(name));
    app.click(item);
}

// Picks the file in Qt Quick's file dialog as a user does: a click on its row, then "Open".
void TestFilePickers::chooseInDialog(AppWindow &app, const QString &pickerName, const QString &fileName)
{
    QObject *picker = nullptr;
    QTRY_VERIFY2([&] {
        const auto found = app.window->findChildren<QObject *>(pickerName);
        for (QObject *candidate : found) {
            if (candidate->property("opened").toBool())
                picker = candidate;
        }
        return picker != nullptr;
    }(), qPrintable(pickerName + u" did not open its dialog"_s));
    auto *dialog = picker->property("dialog").value<QObject *>();
    QVERIFY(dialog && dialog->property("visible").toBool());

    // The dialog's items live in the window's overlay; only the open dialog's are visible.
    // The folder's listing fills in as it is read and may make its rows anew, so a row is
    // looked up afresh at each poll and taken once it has stayed the same item, at rest.
    const QUrl wanted = QUrl::fromLocalFile(home(fileName));
    const auto findRow = [&]() -> QQuickItem * {
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName().startsWith(u"fileDialogDelegate"_s) && item->isVisible()
                && item->property("file").toUrl() == wanted)
                found = item;
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(app.window->contentItem());
        return found;
    };
    QPointer<QQuickItem> row;
    QPointF last(qQNaN(), qQNaN());
    int stillPolls = 0;
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
            QQuickItem *found = findRow();
            if (!found || found != row) {
                row = found;
                stillPolls = 0;
                last = QPointF(qQNaN(), qQNaN());
                return false;
            }
            bool opaque = true;
            for (const QQuickItem *it = found; opaque && it; it = it->parentItem())
                opaque = it->opacity() >= 1.0;
            const QPointF now = found->mapToScene(QPointF(0, 0));
            stillPolls = opaque && now == last ? stillPolls + 1 : 0;
            last = now;
            return stillPolls >= 4;
        }(),
        qPrintable(fileName + u" is not listed at rest in the dialog"_s), 20000);

    QQuickItem *popup = row;
    while (popup->parentItem() && !popup->parentItem()->inherits("QQuickOverlay"))
        popup = popup->parentItem();
    app.click(row);

    QQuickItem *openButton = nullptr;
    std::function<void(QQuickItem *)> findOpen = [&](QQuickItem *item) {
        if (item->inherits("QQuickAbstractButton") && item->isVisible() && item->property("text").toString().remove(u'&') == u"Open"_s)
            openButton = item;
        for (QQuickItem *child : item->childItems())
            findOpen(child);
    };
    findOpen(popup);
    QVERIFY(openButton);
    QTRY_VERIFY(openButton->isEnabled());
    app.click(openButton);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_VERIFY(!picker->property("opened").toBool());
}

// The icon of the open sheet, picked through its camera badge.
void TestFilePickers::pickIcon(AppWindow &app, const QString &sheetName)
{
    tap(app, u"iconButton"_s);
    chooseInDialog(app, u"iconPicker"_s, u"photo.png"_s);
    QObject *sheet = app.window->findChild<QObject *>(sheetName);
    QVERIFY(sheet);
    QTRY_VERIFY(!sheet->property("viewModel").value<QObject *>()->property("iconPreview").toUrl().isEmpty());
}

bool TestFilePickers::openFolder(AppWindow &app)
{
    return app.pushScreen(u"FolderDetailScreen"_s,
                          {{u"folder"_s, QVariantMap{{u"id"_s, 3}, {u"name"_s, u"Reading"_s}, {u"file_count"_s, 1}}}});
}

void TestFilePickers::everyQmlModuleIsInstalled()
{
    // What our screens import, and what Qt's own file dialog loads when it opens.
    QSet<QString> modules = importsUnder(u":/qt/qml/Ovik"_s);
    QVERIFY2(modules.contains(u"QtQuick.Dialogs"_s), "no screen imports the dialogs: the scan found nothing");
    const QString quickDialogs = QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + u"/QtQuick/Dialogs/quickimpl/qml"_s;
    QVERIFY2(QFileInfo(quickDialogs).isDir(), "module \"QtQuick.Dialogs.quickimpl\" is not installed");
    modules.unite(importsUnder(quickDialogs));
    modules.insert(u"QtQuick.Dialogs.quickimpl"_s);

    QStringList missing;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    for (const QString &module : std::as_const(modules)) {
        QQmlComponent component(&engine);
        component.setData(("import QtQml\nimport " + module + "\nQtObject {}\n").toUtf8(),
                          QUrl::fromLocalFile(home(u"probe-"_s + module + u".qml"_s)));
        if (component.isError())
            missing.append(module + u": "_s + component.errorString().trimmed());
    }
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(u"QML modules not installed:\n"_s + missing.join(u'\n')));
}

void TestFilePickers::registrationPhoto()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"RegisterPage"_s));
    tap(*app, u"photoCircle"_s);
    tap(*app, u"galleryOption"_s);
    chooseInDialog(*app, u"galleryPicker"_s, u"photo.png"_s);
    QObject *form = app->findObject(u"registerForm"_s);
    QVERIFY(form);
    QTRY_VERIFY(form->property("hasPhoto").toBool());
}

void TestFilePickers::userFormPhoto()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"UserManagementScreen"_s));
    tap(*app, u"addUserButton"_s);
    tap(*app, u"photoButton"_s);
    chooseInDialog(*app, u"photoPicker"_s, u"photo.png"_s);
    QObject *state = app->findObject(u"formState"_s);
    QVERIFY(state);
    // The sheet keeps a smaller copy of the picked picture.
    QTRY_VERIFY(!state->property("photoUrl").toUrl().isEmpty());
}

void TestFilePickers::folderIcon()
{
    auto app = openWindow();
    QVERIFY(app);
    // The folder list is opened from the dashboard, which hands it its view model.
    QQuickItem *tile = app->find(u"tile_folders"_s);
    QVERIFY(AppWindow::waitUntilAtRest(tile));
    app->click(tile);
    QTRY_COMPARE(app->currentPageName(), u"FolderManagementScreen"_s);
    QTRY_VERIFY(app->isSettled());
    tap(*app, u"newFolderButton"_s);
    pickIcon(*app, u"folderFormSheet"_s);
}

void TestFilePickers::fileUploadIconAndReplace()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(openFolder(*app));

    // Upload: the file and its icon.
    tap(*app, u"uploadButton"_s);
    tap(*app, u"pickFileArea"_s);
    chooseInDialog(*app, u"filePicker"_s, u"notes.pdf"_s);
    QTRY_COMPARE(app->find(u"pickedName"_s)->property("text").toString(), u"notes.pdf"_s);
    pickIcon(*app, u"fileFormSheet"_s);
    QMetaObject::invokeMethod(app->window->findChild<QObject *>(u"fileFormSheet"_s), "close");
    QTRY_VERIFY(app->window->findChild<QObject *>(u"fileFormSheet"_s) == nullptr);

    // Edit: "Replace file".
    tap(*app, u"fileMenuButton"_s);
    tap(*app, u"editItem"_s);
    tap(*app, u"replaceFile"_s);
    chooseInDialog(*app, u"filePicker"_s, u"week 2.pdf"_s);
    QTRY_COMPARE(app->find(u"pickedName"_s)->property("text").toString(), u"week 2.pdf"_s);
}

void TestFilePickers::quizSetIcon()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(openFolder(*app));
    tap(*app, u"quizSetsTabButton"_s);
    tap(*app, u"newQuizSetButton"_s);
    pickIcon(*app, u"quizSetFormSheet"_s);
}

void TestFilePickers::questionMedia()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"QuizSetDetailPage"_s, {{u"quizSetId"_s, 7}, {u"quizSetName"_s, u"Mock 1"_s}}));
    tap(*app, u"emptyAddButton"_s);
    QObject *viewModel = app->currentPage()->property("viewModel").value<QObject *>();
    QVERIFY(viewModel);
    // A picture is kept as a smaller copy; sound and video as they are.
    const QList<std::tuple<QString, QString, QString>> kinds{
        {u"questionAttachImage"_s, u"photo.png"_s, u"image/"_s},
        {u"questionAttachAudio"_s, u"clip.mp3"_s, u"audio/"_s},
        {u"questionAttachVideo"_s, u"clip.mp4"_s, u"video/"_s},
    };
    for (const auto &[button, file, type] : kinds) {
        tap(*app, button);
        chooseInDialog(*app, u"mediaPicker"_s, file);
        QTRY_VERIFY2(viewModel->property("questionFileMimeType").toString().startsWith(type), qPrintable(file));
    }
}

void TestFilePickers::noticeAttachesSeveralFilesAtOnce()
{
    QVERIFY(SeveralFilesDialog::isAvailable());
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"AdminNoticeScreen"_s));
    tap(*app, u"newNoticeButton"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
    QTRY_VERIFY(app->isSettled());
    tap(*app, u"attachFilesButton"_s);

    auto *several = app->currentPage()->findChild<SeveralFilesDialog *>();
    QVERIFY(several);
    QTRY_VERIFY(several->isVisible());
    QFileDialog *dialog = several->dialog();
    QVERIFY(dialog && dialog->isVisible());
    // Two files at once, as the dialog takes them typed: each name quoted.
    auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    QVERIFY(name);
    name->setFocus();
    QTest::keyClicks(name, u"\"notes.pdf\" \"photo.png\""_s);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!several->isVisible());

    QList<QQuickItem *> chips;
    QTRY_VERIFY([&] {
        chips.clear();
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == u"newFileChip"_s && item->isVisible())
                chips.append(item);
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(app->currentPage());
        return chips.size() == 2;
    }());
}

OVIK_TEST_MAIN_WITH_APP(QApplication, TestFilePickers)
#include "tst_file_pickers.moc"
