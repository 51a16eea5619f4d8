/*
 * Tests the file pickers from the click that opens them to the screen that receives the file. A
 * home folder filled once with small sample files is shared by the tests, while the loopback
 * server and the environment are made anew around each one. A screen test opens a window on the
 * admin dashboard, moves to a screen, taps its control, types a file name into the dialog and
 * polls a property of the screen or its view model. The remaining tests need no application
 * window: they check name filters, the remembered folder, picture decoding and the QML modules
 * that the screens import.
 */
#include "app_window.h"
#include "data/timings.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/file_picker_dialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QListView>
#include <QLineEdit>
#include <QComboBox>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Served for /api/auth/me. openWindow() waits for AdminDashboardPage, so the role here and that
// page name belong together.
const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";
// The single file of folder 3, the id that openFolder() passes and init() serves.
// fileUploadIconAndReplace() needs this row, since it opens a file's menu to edit it.
const char *kFiles = R"({"success":true,"data":{"files":[{"id":21,"folder_id":3,"name":"Week 1","file_path":"f/w1.pdf","status":"active"}],"pagination":{"total_items":1,"total_pages":1}}})";

// The modules a QML text imports by name ("import QtQuick.Controls 2.15 as C" gives
// "QtQuick.Controls"); folders imported by path are left out.
QSet<QString> importsOf(const QString &path)
{
    // MultilineOption lets ^ match at the start of every line; without it only an import on the
    // first line would be found. A quoted path such as import "../parts" fails on its quote,
    // because the name must begin with a letter or an underscore.
    static const QRegularExpression import(QStringLiteral(R"(^\s*import\s+([A-Za-z_][\w.]*))"),
                                           QRegularExpression::MultilineOption);
    QFile file(path);
    // A file that can't be opened counts as one without imports.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> modules;
    // The capture ends at the first blank, which drops a version or an alias, and the set folds
    // repeated imports into one.
    for (auto it = import.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        modules.insert(it.next().captured(1));
    return modules;
}

// Collects the imports of the .qml files in the folder and its subfolders. A folder that doesn't
// exist gives an empty set, not an error, so the caller has to check that something was found.
QSet<QString> importsUnder(const QString &folder)
{
    QSet<QString> modules;
    QDirIterator it(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        modules.unite(importsOf(it.next()));
    return modules;
}

// The names the dialog lists in its folder, under its current filter.
QStringList listedNames(QFileDialog *dialog)
{
    // "listView" is the object name inside Qt's own widget dialog. A native desktop dialog has no
    // such child, and the list then stays empty.
    auto *view = dialog->findChild<QListView *>(u"listView"_s);
    if (!view || !view->model())
        return {};
    QStringList names;
    // The view shows one folder of a larger file tree, so rows are counted under its root index
    // and not at the top of the model.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names.append(view->model()->index(row, 0, root).data().toString());
    return names;
}

// The keyboard is in the dialog, in its name field, with nothing clicked.
bool keysGoToNameField(QFileDialog *dialog)
{
    // Both the window and the widget are compared: keys go to the focused window first, and only
    // then to the widget holding the focus in it.
    auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    return name && QGuiApplication::focusWindow() == dialog->windowHandle() && QApplication::focusWidget() == name;
}

// Keys to wherever the keyboard is, as a person types them.
void typeIntoFocus(const QString &text)
{
    // With a null widget, QTest sends the keys to whatever has the focus instead of forcing them
    // on a chosen widget. Wait for keysGoToNameField() before calling this, or the text may land
    // elsewhere.
    QTest::keyClicks(static_cast<QWidget *>(nullptr), text);
}

void pressReturn()
{
    // The cast is needed because keyClick() has overloads for QWidget and for QWindow, and a bare
    // nullptr would be ambiguous.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
}

// A filter's patterns matched as a desktop's glob matcher does: case by case.
bool filterTakes(const QString &filter, const QString &fileName)
{
    // Takes the last parenthesised part, which must end the filter: "All files (*)" gives "*", and
    // "Pictures (*.png *.jpg)" gives "*.png *.jpg".
    static const QRegularExpression patterns(QStringLiteral(R"(\(([^()]*)\)$)"));
    const QRegularExpressionMatch match = patterns.match(filter);
    // A filter without a pattern list takes no file.
    if (!match.hasMatch())
        return false;
    for (const QString &pattern : match.captured(1).split(u' ', Qt::SkipEmptyParts)) {
        // fromWildcard() anchors the pattern, so the whole name must match: "*.jpg" takes
        // "photo.jpg" but neither "photo.jpg.txt" nor "photo.JPG".
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(fileName).hasMatch())
            return true;
    }
    return false;
}

} // namespace

// Every file picker of the application, opened for real in the application's window by the
// control a user clicks, a file chosen in the dialog by keys alone, and the screen given the file.
class TestFilePickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase() once, then init() and cleanup() around every test, and around
    // each row of a test that has a _data function.
    void initTestCase();
    void init();
    void cleanup();

    void nameFiltersTakeEveryCase_data();
    void nameFiltersTakeEveryCase();
    void opensWhereTheLastPickOfItsKindWasMade();
    void registrationPhoto();
    void userFormPhoto();
    void folderIcon();
    void fileUploadIconAndReplace();
    void quizSetIcon();
    void questionMedia();
    void noticeAttachesSeveralFilesByKeyboardAlone();
    void everyPictureTypeDecodes_data();
    void everyPictureTypeDecodes();
    // Last: its bare engine must not be the first to load Qt Quick Controls.
    void everyQmlModuleIsInstalled();

private:
    std::unique_ptr<AppWindow> openWindow();
    QQuickItem *waitFor(AppWindow &app, const QString &name);
    void tap(AppWindow &app, const QString &name);
    void chooseInDialog(AppWindow &app, const QString &pickerName, const QString &fileName);
    void pickIcon(AppWindow &app, const QString &sheetName, const QString &fileName);
    [[nodiscard]] static bool openFolder(AppWindow &app);
    [[nodiscard]] QString home(const QString &name) const { return m_home.filePath(name); }

    // Lives as long as the test object and is deleted with it, so files written here are seen by
    // the tests that follow.
    QTemporaryDir m_home;
    std::unique_ptr<LoopbackServer> m_server;
    // Optional so that each test can build a fresh environment in place. It is given the server's
    // origin, so it is made after the server and dropped before it.
    std::optional<TestEnvironment> m_env;
};

void TestFilePickers::initTestCase()
{
    // The dialogs open in the home folder, where the files to choose are.
    QVERIFY(m_home.isValid());
    // On Unix, Qt reads the home folder from HOME, so this must be set before the first dialog
    // opens.
    qputenv("HOME", m_home.path().toLocal8Bit());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(home(u"photo.png"_s)));
    // A camera's name, in capitals.
    QVERIFY(picture.save(home(u"IMG_0001.JPG"_s), "JPEG"));
    // Names in capitals test the filters' handling of case. The length 24 is spelled out because
    // the data starts with a zero byte, at which a plain C string would end. The literal is split
    // after \x18 because the "f" that follows is a hex digit and would be read as part of the
    // escape.
    const QList<std::pair<QString, QByteArray>> files{
        {u"notes.pdf"_s, QByteArray("%PDF-1.4\n%\xe2\xe3\n")},
        {u"week 2.pdf"_s, QByteArray("%PDF-1.4\n%\xe2\xe3\n2")},
        {u"talk.M4A"_s, QByteArray("\x00\x00\x00\x18" "ftypM4A \x00\x00\x00\x00M4A mp42", 24) + QByteArray(64, '\0')},
        {u"MOVIE.MP4"_s, QByteArray("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00mp42isom", 24) + QByteArray(64, '\0')},
    };
    for (const auto &[name, bytes] : files) {
        // The file is local to the loop, so it is flushed and closed at the end of each turn,
        // before any test reads it.
        QFile file(home(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

void TestFilePickers::init()
{
    // The server comes first, since the environment needs its origin.
    m_server = std::make_unique<LoopbackServer>();
    // Zero delays keep the splash and the step after registration from holding up the tests.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    // The answers are set before a test opens its window, so they are ready for the first request.
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answerJson("GET", "/api/folders", 200,
                         R"({"success":true,"data":{"folders":[],"pagination":{"total":0,"current_page":1,"last_page":1}}})");
    m_server->answerJson("GET", "/api/folders/3/files", 200, kFiles);
    m_server->answerJson("GET", "/api/quiz-sets", 200, R"({"success":true,"data":{"quiz_sets":[],"total":0,"per_page":12}})");
    // The quiz set has the id 7 that questionMedia() opens. Its question list is empty, and that
    // test begins at emptyAddButton.
    m_server->answerJson("GET", "/api/quiz-sets/7/questions", 200,
                         R"({"success":true,"data":{"questions":[],"total":0,"per_page":8}})");
    m_server->answerJson("GET", "/api/users", 200, R"({"success":true,"data":{"users":[],"total":0}})");
    m_server->answerJson("GET", "/api/notices", 200, R"({"success":true,"data":{"notices":[],"total":0}})");
}

void TestFilePickers::cleanup()
{
    // The reverse of init(): the environment goes while the server it points to still exists.
    m_env.reset();
    m_server.reset();
}

// Gives a window resting on the admin dashboard, or null if it isn't ready or doesn't get there
// within five seconds. Callers check the result before using it.
std::unique_ptr<AppWindow> TestFilePickers::openWindow()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

// Looks the name up again at each poll, for up to five seconds, because a page or sheet may create
// the item only after the click that opens it.
QQuickItem *TestFilePickers::waitFor(AppWindow &app, const QString &name)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = app.find(name)) && item->isVisible(); }, 5000);
    return item;
}

// A failed check marks the test as failed but returns from this helper only; the calling test goes
// on to its next line.
void TestFilePickers::tap(AppWindow &app, const QString &name)
{
    QQuickItem *item = waitFor(app, name);
    QVERIFY2(item, qPrintable(name));
    // An item still sliding into place could move out from under the click.
    QVERIFY2(AppWindow::waitUntilAtRest(item), qPrintable(name));
    app.click(item);
}

// Picks the file by keys alone, as a keyboard user does: the dialog lists it, the keyboard is
// already in the dialog's name field, the name is typed and Return opens it.
void TestFilePickers::chooseInDialog(AppWindow &app, const QString &pickerName, const QString &fileName)
{
    QObject *picker = nullptr;
    // Several pickers may carry the same object name, so the one whose "opened" is true is taken.
    // The lambda runs again at each retry until there is one.
    QTRY_VERIFY2([&] {
        const auto found = app.window->findChildren<QObject *>(pickerName);
        for (QObject *candidate : found) {
            if (candidate->property("opened").toBool())
                picker = candidate;
        }
        return picker != nullptr;
    }(), qPrintable(pickerName + u" did not open its dialog"_s));
    // The cast gives null if the "dialog" property holds anything but a FilePickerDialog, so a
    // screen with another kind of dialog fails here.
    auto *behind = qobject_cast<FilePickerDialog *>(picker->property("dialog").value<QObject *>());
    QVERIFY2(behind, "the picker is not the one file dialog");
    // A guarded pointer, because the dialog may be deleted once a file is accepted. The wait after
    // Return therefore takes either a deleted or a hidden dialog as closed.
    QPointer<QFileDialog> dialog = behind->dialog();
    QVERIFY(dialog && dialog->isVisible());

    // Qt fills the listing in the background, so it is polled. A file that the current filter
    // hides never appears, which makes this a check of the filter too.
    QTRY_VERIFY2(listedNames(dialog).contains(fileName),
                 qPrintable(fileName + u" is not listed; the dialog lists: "_s + listedNames(dialog).join(u", "_s)));
    QTRY_VERIFY2(keysGoToNameField(dialog), "the keyboard is not in the dialog's name field");
    typeIntoFocus(fileName);
    pressReturn();
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    // The picker's own state is waited for as well, so that a later call can't mistake this picker
    // for one just opened.
    QTRY_VERIFY(!picker->property("opened").toBool());
    // The keyboard goes back to the application's window.
    QTRY_COMPARE(QGuiApplication::focusWindow(), app.window);
}

// The icon of the open sheet, picked through its icon circle (the file sheet's) or its
// camera badge (the other sheets').
void TestFilePickers::pickIcon(AppWindow &app, const QString &sheetName, const QString &fileName)
{
    // Only the way in differs between the sheets; the picker behind it has the same name in each.
    tap(app, sheetName == u"fileFormSheet"_s ? u"iconPreview"_s : u"iconButton"_s);
    chooseInDialog(app, u"iconPicker"_s, fileName);
    QObject *sheet = app.window->findChild<QObject *>(sheetName);
    QVERIFY(sheet);
    // The pick reaches the view model some time after the dialog closes, so the preview is polled.
    QTRY_VERIFY(!sheet->property("viewModel").value<QObject *>()->property("iconPreview").toUrl().isEmpty());
}

bool TestFilePickers::openFolder(AppWindow &app)
{
    // The id matches the /api/folders/3/files answer set in init(), and the count matches the one
    // file in it.
    return app.pushScreen(u"FolderDetailScreen"_s,
                          {{u"folder"_s, QVariantMap{{u"id"_s, 3}, {u"name"_s, u"Reading"_s}, {u"file_count"_s, 1}}}});
}

void TestFilePickers::nameFiltersTakeEveryCase_data()
{
    // The column names and types must agree with the QFETCH lines of the test, and each row gives
    // its values in this order.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a camera's JPG") << "image" << "IMG_0001.JPG" << true;
    QTest::newRow("a lower-case jpeg") << "image" << "photo.jpeg" << true;
    QTest::newRow("a mixed-case Png") << "image" << "Scan.Png" << true;
    QTest::newRow("a webp picture") << "image" << "sticker.WEBP" << true;
    QTest::newRow("a PDF is no picture") << "image" << "notes.PDF" << false;
    QTest::newRow("jpg only inside the name") << "image" << "photo.jpg.txt" << false;
    QTest::newRow("a recorder's M4A") << "audio" << "talk.M4A" << true;
    QTest::newRow("an mp3") << "audio" << "clip.mp3" << true;
    QTest::newRow("an MP3 in capitals") << "audio" << "CLIP.MP3" << true;
    QTest::newRow("a picture is no sound") << "audio" << "photo.png" << false;
    QTest::newRow("a phone's MOV") << "video" << "IMG_0002.MOV" << true;
    QTest::newRow("a WebM") << "video" << "lesson.WebM" << true;
    QTest::newRow("a sound is no video") << "video" << "talk.m4a" << false;
    QTest::newRow("any file: a PDF") << "any" << "Week 1.PDF" << true;
    QTest::newRow("any file: no extension") << "any" << "README" << true;
}

void TestFilePickers::nameFiltersTakeEveryCase()
{
    QFETCH(QString, kind);
    QFETCH(QString, fileName);
    QFETCH(bool, taken);
    const QStringList filters = FilePickerDialog::nameFiltersFor(kind);
    QVERIFY(!filters.isEmpty());
    // One matching filter is enough, as the user can switch between those offered.
    const bool anyTakes = std::any_of(filters.cbegin(), filters.cend(),
                                      [&](const QString &filter) { return filterTakes(filter, fileName); });
    QVERIFY2(anyTakes == taken, qPrintable(filters.join(u";;"_s)));
    // Where any file may be picked, the dialog says so.
    QCOMPARE(filters.contains(u"All files (*)"_s), kind == u"any"_s);
}

// Each kind of pick opens where the last one of that kind was made, while that folder exists.
void TestFilePickers::opensWhereTheLastPickOfItsKindWasMade()
{
    // Made inside the home folder, so that a file in it can be typed as a relative path from
    // there. Qt replaces the XXXXXX with letters that make the name unique.
    QTemporaryDir pictures(home(u"pictures-XXXXXX"_s));
    QVERIFY(pictures.isValid());
    // The copy gets a name that the home folder lacks, so it can only be picked from the new
    // folder.
    QVERIFY(QFile::copy(home(u"IMG_0001.JPG"_s), pictures.filePath(u"IMG_0002.JPG"_s)));
    const QString folder = QFileInfo(pictures.path()).fileName();

    // Opens a new picker for the kind and returns the folder it started in; an empty text cancels,
    // any other is typed and accepted. As each call builds its own picker, the remembered folder
    // has to outlive the object. Failures come back as text, so that QCOMPARE prints them beside
    // the expected folder.
    const auto openedIn = [](const QString &kind, const QString &typed) -> QString {
        FilePickerDialog picker;
        picker.setProperty("kind", kind);
        QList<QUrl> chosen;
        connect(&picker, &FilePickerDialog::accepted, &picker, [&](const QList<QUrl> &files) { chosen = files; });
        picker.open();
        QPointer<QFileDialog> dialog = picker.dialog();
        if (!dialog || !QTest::qWaitFor([&] { return keysGoToNameField(dialog); }))
            return u"(the keyboard is not in the dialog)"_s;
        // Read before anything is typed, since this is the folder the dialog opened in and not the
        // one picked from.
        const QString folder = dialog->directory().absolutePath();
        if (typed.isEmpty()) {
            picker.close();
        } else {
            typeIntoFocus(typed);
            pressReturn();
            // Waits for the accepted signal before the picker goes out of scope.
            if (!QTest::qWaitFor([&] { return !chosen.isEmpty(); }))
                return u"(nothing chosen)"_s;
        }
        return folder;
    };

    // The calls from here on form a sequence. This one starts in the home folder and picks from
    // the subfolder, which the next image pick must then open in.
    QCOMPARE(openedIn(u"image"_s, folder + u"/IMG_0002.JPG"_s), m_home.path());
    QCOMPARE(openedIn(u"image"_s, {}), pictures.path());
    // A cancelled pick leaves the folder as it was; another kind keeps its own.
    QCOMPARE(openedIn(u"image"_s, {}), pictures.path());
    // Audio has had no pick in this test, so it still opens in the home folder although image has
    // moved on.
    QCOMPARE(openedIn(u"audio"_s, {}), m_home.path());
    // A folder that is gone gives the home folder again.
    QVERIFY(pictures.remove());
    QCOMPARE(openedIn(u"image"_s, {}), m_home.path());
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
    // Polled, because the form takes the photo after the dialog has closed.
    QTRY_VERIFY(form->property("hasPhoto").toBool());
}

void TestFilePickers::userFormPhoto()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"UserManagementScreen"_s));
    tap(*app, u"addUserButton"_s);
    tap(*app, u"photoButton"_s);
    // The name in capitals also shows that this picker's filter lists a camera's file.
    chooseInDialog(*app, u"photoPicker"_s, u"IMG_0001.JPG"_s);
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
    pickIcon(*app, u"folderFormSheet"_s, u"IMG_0001.JPG"_s);
}

void TestFilePickers::fileUploadIconAndReplace()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(openFolder(*app));

    // Upload: the file and its icon.
    tap(*app, u"uploadButton"_s);
    tap(*app, u"fileBox"_s);
    chooseInDialog(*app, u"filePicker"_s, u"notes.pdf"_s);
    QTRY_COMPARE(app->find(u"pickedName"_s)->property("text").toString(), u"notes.pdf"_s);
    pickIcon(*app, u"fileFormSheet"_s, u"photo.png"_s);
    // Closed from code, as the upload itself is not under test.
    QMetaObject::invokeMethod(app->window->findChild<QObject *>(u"fileFormSheet"_s), "close");
    // The edit step looks up filePicker and pickedName by name again, so the upload sheet must be
    // gone first or its items could be found instead.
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
    // This sheet isn't fileFormSheet, so pickIcon() goes through iconButton.
    pickIcon(*app, u"quizSetFormSheet"_s, u"IMG_0001.JPG"_s);
}

void TestFilePickers::questionMedia()
{
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"QuizSetDetailPage"_s, {{u"quizSetId"_s, 7}, {u"quizSetName"_s, u"Mock 1"_s}}));
    tap(*app, u"emptyAddButton"_s);
    // The view model belongs to the page, so one pointer serves all three rounds.
    QObject *viewModel = app->currentPage()->property("viewModel").value<QObject *>();
    QVERIFY(viewModel);
    // A picture is kept as a smaller copy; sound and video as they are.
    const QList<std::tuple<QString, QString, QString>> kinds{
        {u"questionAttachImage"_s, u"IMG_0001.JPG"_s, u"image/"_s},
        {u"questionAttachAudio"_s, u"talk.M4A"_s, u"audio/mp4"_s},
        {u"questionAttachVideo"_s, u"MOVIE.MP4"_s, u"video/"_s},
    };
    // The expected types share no prefix, so a type left from the previous round can't pass:
    // "image/..." does not start with "audio/mp4".
    for (const auto &[button, file, type] : kinds) {
        tap(*app, button);
        chooseInDialog(*app, u"mediaPicker"_s, file);
        QTRY_VERIFY2(viewModel->property("questionFileMimeType").toString().startsWith(type), qPrintable(file));
    }
}

// "Attach Files" reached with Tab, two files typed into the dialog, and the keyboard back on
// the button.
void TestFilePickers::noticeAttachesSeveralFilesByKeyboardAlone()
{
    QVERIFY(FilePickerDialog::isAvailable());
    auto app = openWindow();
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"AdminNoticeScreen"_s));
    tap(*app, u"newNoticeButton"_s);
    QTRY_COMPARE(app->currentPageName(), u"AdminNoticeFormScreen"_s);
    QTRY_VERIFY(app->isSettled());
    QQuickItem *attach = waitFor(*app, u"attachFilesButton"_s);
    QVERIFY(attach);
    // At most 20 presses, so an unreachable button ends in the comparison below and not in an
    // endless loop.
    for (int i = 0; i < 20 && app->window->activeFocusItem() != attach; ++i)
        QTest::keyClick(app->window, Qt::Key_Tab);
    QCOMPARE(app->window->activeFocusItem(), attach);
    QTest::keyClick(app->window, Qt::Key_Return);

    auto *picker = app->currentPage()->findChild<FilePickerDialog *>();
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QPointer<QFileDialog> dialog = picker->dialog();
    QVERIFY(dialog && dialog->isVisible());
    auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
    QVERIFY(types);
    // The combo shows the filter's name without its pattern, so "All files (*)" reads "All files".
    QCOMPARE(types->currentText(), u"All files"_s);
    // Two files at once, as the dialog takes them typed: each name quoted.
    QTRY_VERIFY(keysGoToNameField(dialog));
    typeIntoFocus(u"\"notes.pdf\" \"IMG_0001.JPG\""_s);
    pressReturn();
    QTRY_VERIFY(!picker->isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), app->window);
    // Beyond the window getting the keyboard back, the focus must be on the same button, so that a
    // keyboard user goes on from where they were.
    QCOMPARE(app->window->activeFocusItem(), attach);

    QList<QQuickItem *> chips;
    QTRY_VERIFY([&] {
        // The lambda runs once per retry; without this, chips found in an earlier try would be
        // counted again.
        chips.clear();
        // Walks the tree of visual children to any depth. It is a std::function because a plain
        // lambda can't call itself by name.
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

// A picture of every type the pickers offer decodes here, as the screens show them.
void TestFilePickers::everyPictureTypeDecodes_data()
{
    QTest::addColumn<QString>("extension");
    // The rows come from the list of extensions itself, so a type added there is tested at once
    // and needs a sample picture of its own.
    for (const QString &extension : FilePickerDialog::extensionsFor(u"image"_s))
        QTest::newRow(qPrintable(extension)) << extension;
}

void TestFilePickers::everyPictureTypeDecodes()
{
    QFETCH(QString, extension);
    // The plugin that reads each format and the Debian package that brings it.
    static const QHash<QString, std::pair<QString, QString>> plugins{
        {u"jpg"_s, {u"libqjpeg.so"_s, u"libqt6gui6"_s}},
        {u"jpeg"_s, {u"libqjpeg.so"_s, u"libqt6gui6"_s}},
        {u"gif"_s, {u"libqgif.so"_s, u"libqt6gui6"_s}},
        {u"webp"_s, {u"libqwebp.so"_s, u"qt6-image-formats-plugins"_s}},
    };
    // The fixtures macro must be a string literal, as it is joined to the rest of the path at
    // compile time.
    const QString sample = QStringLiteral(OVIK_TEST_FIXTURES "/pictures/sample.") + extension;
    QVERIFY2(QFileInfo::exists(sample), qPrintable(u"no sample picture for ."_s + extension + u": add "_s + sample));
    QImageReader reader(sample);
    const QImage image = reader.read();
    if (image.isNull()) {
        // An extension missing from the table, such as png, falls back to the entry for formats
        // built into Qt GUI.
        const auto plugin = plugins.value(extension, {u"(built into Qt GUI)"_s, u"libqt6gui6"_s});
        QByteArrayList formats = QImageReader::supportedImageFormats();
        QFAIL(qPrintable(u"a ."_s + extension + u" picture does not decode ("_s + reader.errorString()
                         + u"): Qt's image-format plugin "_s + plugin.first + u" is missing (Debian package "_s
                         + plugin.second + u", installed by scripts/install-deps.sh); formats read here: "_s
                         + QString::fromLatin1(formats.join(", "))));
    }
    // Each sample must be 4 by 4 pixels, with the colour #2a6fdb at (1, 1).
    QCOMPARE(image.size(), QSize(4, 4));
    const QColor pixel = image.pixelColor(1, 1);
    // Lossy formats shift colours a little, so each channel may be off by up to 23: red 0x2a is
    // 42, and 19 to 65 passes.
    QVERIFY2(qAbs(pixel.red() - 0x2a) < 24 && qAbs(pixel.green() - 0x6f) < 24 && qAbs(pixel.blue() - 0xdb) < 24,
             qPrintable(pixel.name()));
}

void TestFilePickers::everyQmlModuleIsInstalled()
{
    // What our screens import.
    const QSet<QString> modules = importsUnder(u":/qt/qml/Ovik"_s);
    // Without this, a scan that found no files would leave nothing to probe and the test would
    // pass.
    QVERIFY2(modules.contains(u"QtQuick.Controls"_s), "no screen imports the controls: the scan found nothing");

    QStringList missing;
    QQmlEngine engine;
    // Lets the engine find modules that are built into the program's resources.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    for (const QString &module : modules) {
        // One component per module, so that a failure names the module it belongs to.
        QQmlComponent component(&engine);
        // QtQml is imported because it provides QtObject, the smallest root a document can have.
        // The text is compiled but never instantiated, and the URL only names it, so no such file
        // has to exist.
        component.setData(("import QtQml\nimport " + module + "\nQtObject {}\n").toUtf8(),
                          QUrl::fromLocalFile(home(u"probe-"_s + module + u".qml"_s)));
        if (component.isError())
            missing.append(module + u": "_s + component.errorString().trimmed());
    }
    // A QSet has no fixed order; sorting keeps the message the same from run to run.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(u"QML modules not installed:\n"_s + missing.join(u'\n')));
}

// QFileDialog is a widget, so the tests need a QApplication and not just a QGuiApplication. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
OVIK_TEST_MAIN_WITH_APP(QApplication, TestFilePickers)
#include "tst_file_pickers.moc"
