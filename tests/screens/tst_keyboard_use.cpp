/*
 * Uses the window from the keyboard and checks where the focus goes, what a key presses and what
 * Escape closes. init() starts a loopback server that answers as to a guest; slots that need a
 * learner or an administrator change that answer before they open the window. The helpers bring
 * the window to a known, settled page, tabTo() moves the focus as a user would, and
 * KeyboardNavigation::popupOf() tells which popup an item belongs to. Layers that the app does not
 * offer in the needed form are made from inline QML over the login page.
 */
#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/keyboard_navigation.h"

#include <QQmlComponent>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
const char *kAdmin = R"({"success":true,"data":{"id":1,"full_name":"Admin","email":"admin@ovik.test","image":null,"role":"admin"}})";
const char *kNoFolders = R"({"success":true,"data":{"folders":[],"pagination":{"total":0,"current_page":1,"last_page":1}}})";
const char *kNoUsers = R"({"success":true,"data":{"users":[],"pagination":{"total":0,"current_page":1,"last_page":1}}})";
const char *kNoQuestions = R"({"success":true,"data":{"questions":[],"total":0,"per_page":8}})";
const char *kNoNotices = R"({"success":true,"data":{"notices":[],"pagination":{"total":0,"current_page":1,"last_page":1}}})";
// The people list tells by has_next_page whether there is more, unlike the other lists here, which
// give a total.
const char *kNoPeople = R"({"success":true,"data":{"users":[],"has_next_page":false}})";
const char *kQuiz = R"({"success": true, "data": {"questions": [{"id": 1, "question": "One"}], "total": 1}})";
const char *kLearner = R"({"success":true,"data":{"id":4,"full_name":"Min","email":"minjun@ovik.test","image":null,"role":"user"}})";

// A modal layer over the page as the shared pieces make one: the first form without
// `focus`, so that the focus stays beneath it when it opens.
const char *kModalLayer = R"(
import QtQuick
import QtQuick.Controls
Popup {
    id: layer
    property int pressed: 0
    modal: true
    focus: %1
    x: 40; y: 40; width: 200; height: 120
    Button { objectName: "layerButton"; text: "In the layer"; onClicked: layer.pressed++ }
})";
// A dialog over the page that counts its rejections.
const char *kModalDialog = R"(
import QtQuick
import QtQuick.Controls
Dialog {
    id: layer
    property int rejections: 0
    modal: true
    focus: %1
    x: 40; y: 40; width: 200; height: 120
    onRejected: layer.rejections++
    Button { text: "In the dialog" }
})";
} // namespace

// The window used from the keyboard alone: Tab reaches what can be clicked and shows where
// the focus is, Return and Space press it, Escape closes the sheet or dialog on top.
class TestKeyboardUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loginPageLinksAreReachedAndFollowed_data();
    void loginPageLinksAreReachedAndFollowed();
    void tabbedButtonShowsItsFocusAndAClickDoesNot();
    void registrationPhotoCircleOpensItsSheet();
    void quizIsPlayedAndSubmittedByKeyboard();
    void questionEditorClosesOnEscapeAndAnswersTabAndReturn();
    void adminSheetsCloseOnEscapeAndAnswerTabAndReturn_data();
    void adminSheetsCloseOnEscapeAndAnswerTabAndReturn();
    void tabbedTileBelowTheFoldIsScrolledIntoView();
    void upAndDownMoveBetweenCards();
    void focusGoesBackToTheOpenerWhenADialogCloses();
    void confirmingTwiceInOneOpeningSendsOnce();
    void keysBeneathAModalLayerGoIntoIt_data();
    void keysBeneathAModalLayerGoIntoIt();
    void escapeRejectsADialogWhereverTheFocusIs_data();
    void escapeRejectsADialogWhereverTheFocusIs();
    void focusRingShowsOnEveryBackground_data();
    void focusRingShowsOnEveryBackground();
    void aFocusedPageIsNotScrolledAway();

private:
    std::unique_ptr<AppWindow> openWindowAt(const QString &homeName);
    QQuickItem *openLogin(AppWindow &app);
    // The login page, the focus on its back button (`back`) and over it the modal layer made of
    // `qml` (its %1 the layer's `focus`), open.
    std::unique_ptr<QObject> openLayerOverLogin(AppWindow &app, const char *qml, bool takesFocus, QQuickItem **back);
    // A learner's home with its tiles at rest.
    std::unique_ptr<AppWindow> openLearnerHome();

    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestKeyboardUse::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 0ms});
    QVERIFY(m_env->isReady());
    // A guest by default. A later answer for the same path replaces this one, and must be set
    // before the window starts and asks.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false})");
}

void TestKeyboardUse::cleanup()
{
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestKeyboardUse::openWindowAt(const QString &homeName)
{
    // Returns null when the window is not ready or the expected home has not settled within 5 s,
    // so callers check the pointer before anything else.
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == homeName && app->isSettled(); }, 5000))
        return {};
    return app;
}

std::unique_ptr<AppWindow> TestKeyboardUse::openLearnerHome()
{
    m_server->answerJson("GET", "/api/auth/me", 200, kLearner);
    auto app = openWindowAt(u"UserHomePage"_s);
    // The window may be null here, so the tile is looked for only if there is one; a null tile
    // then covers both failures.
    QQuickItem *logout = app ? app->waitForShown(u"tile_logout"_s) : nullptr;
    if (!logout || !AppWindow::waitUntilAtRest(logout))
        return {};
    return app;
}

// The order matters: the focus is put on the back button first, so that the layer opens over a
// page that already holds it. `back` is filled in for the caller, who later checks that the focus
// returns there. The returned pointer owns the layer and must not outlive the window, whose engine
// made it.
std::unique_ptr<QObject> TestKeyboardUse::openLayerOverLogin(AppWindow &app, const char *qml, bool takesFocus,
                                                             QQuickItem **back)
{
    if (!openLogin(app))
        return {};
    *back = app.find(u"backButton"_s);
    // Reached by Tab and not set directly, so the button holds the focus the way a keyboard user
    // would have given it.
    if (!app.tabTo(*back))
        return {};
    QQmlComponent component(&app.engine);
    component.setData(QByteArray(qml).replace("%1", takesFocus ? "true" : "false"), QUrl());
    // A popup opens in the window of its parent item, so the parent is given as it is made, before
    // open() is called.
    std::unique_ptr<QObject> layer(component.createWithInitialProperties({{u"parent"_s, QVariant::fromValue(app.window->contentItem())}}));
    // Faulty QML gives a null object and no exception; the reason is printed here, since the
    // caller sees only the null.
    if (!layer) {
        qWarning().noquote() << component.errorString();
        return {};
    }
    QMetaObject::invokeMethod(layer.get(), "open");
    // `opened` becomes true only when the opening transition has ended, so the keys that follow do
    // not arrive halfway through it.
    if (!QTest::qWaitFor([&] { return layer->property("opened").toBool(); }, 5000))
        return {};
    return layer;
}

QQuickItem *TestKeyboardUse::openLogin(AppWindow &app)
{
    QQuickItem *tile = app.find(u"tile_login"_s);
    if (!tile || !AppWindow::waitUntilAtRest(tile))
        return nullptr;
    app.click(tile);
    if (!QTest::qWaitFor([&] { return app.currentPageName() == u"LoginPage"_s && app.isSettled(); }, 5000))
        return nullptr;
    return app.currentPage();
}

void TestKeyboardUse::loginPageLinksAreReachedAndFollowed_data()
{
    // The key is stored as an int, a type the table already knows, and cast back to Qt::Key where
    // it is pressed.
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    QTest::newRow("forgot password by Return") << "forgotPasswordLink" << int(Qt::Key_Return) << "ForgotPasswordPage";
    QTest::newRow("register by keypad Enter") << "registerLink" << int(Qt::Key_Enter) << "RegisterPage";
    QTest::newRow("register by Space") << "registerLink" << int(Qt::Key_Space) << "RegisterPage";
}

void TestKeyboardUse::loginPageLinksAreReachedAndFollowed()
{
    QFETCH(QString, link);
    QFETCH(int, key);
    QFETCH(QString, opens);
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    QQuickItem *target = app->find(link);
    QVERIFY(app->tabTo(target));
    // Key_Enter is the key of the number pad and comes with the keypad modifier on a real
    // keyboard; Return comes without it. Both have to follow the link.
    QTest::keyClick(app->window, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTRY_COMPARE(app->currentPageName(), opens);
    // Escape does not leave a page; the back key does.
    QTRY_VERIFY(app->isSettled());
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
}

void TestKeyboardUse::tabbedButtonShowsItsFocusAndAClickDoesNot()
{
    m_server->answerJson("POST", "/api/auth/login", 401, R"({"message":"Invalid email or password"})");
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    // One ring serves the controls of the window: the item found here, before any Tab, is the same
    // one that later sits on the button.
    QQuickItem *ring = app->find(u"focusRing"_s);
    QVERIFY(ring);
    QQuickItem *signIn = app->find(u"signInButton"_s);
    QVERIFY(app->tabTo(signIn));
    // The ring lies over the button, drawn around it.
    QTRY_VERIFY(ring->isVisible());
    // The ring is moved into the control that has the focus, so it follows that control when the
    // page scrolls or moves.
    QCOMPARE(ring->parentItem(), signIn);
    const QRectF ringBox = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    const QRectF buttonBox = signIn->mapRectToScene(QRectF(0, 0, signIn->width(), signIn->height()));
    // Both boxes are in window coordinates, because the ring's own position is relative to the
    // button. The ring must enclose the button, not cross it.
    QVERIFY(ringBox.contains(buttonBox));
    // `border` is a grouped property, which C++ sees as an object of its own; its width is read
    // from there.
    QVERIFY(ring->property("border").value<QObject *>()->property("width").toReal() >= 2);

    // Return presses the focused button: the form is checked.
    QTest::keyClick(app->window, Qt::Key_Return);
    // Nothing was typed, so the press shows itself by the complaint about the empty email.
    QTRY_COMPARE(AppWindow::errorOf(app->find(u"emailField"_s)), u"Please enter your email"_s);

    // A field shows its own focus; the ring leaves.
    QQuickItem *email = app->find(u"emailField"_s)->property("field").value<QQuickItem *>();
    QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(app->tabTo(email));
    QTRY_VERIFY(!ring->isVisible());
    // A press with the pointer gives no ring.
    app->click(app->find(u"backButton"_s));
    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);
    // The home page got here by a click, so a ring left over from the earlier tabbing would show
    // now.
    QVERIFY(!ring->isVisible());
}

void TestKeyboardUse::registrationPhotoCircleOpensItsSheet()
{
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    app->click(app->find(u"registerLink"_s));
    QTRY_VERIFY(app->currentPageName() == u"RegisterPage"_s && app->isSettled());

    QQuickItem *circle = app->find(u"photoCircle"_s);
    QVERIFY(app->tabTo(circle));
    QTRY_VERIFY(app->find(u"focusRing"_s)->isVisible());
    QTest::keyClick(app->window, Qt::Key_Return);
    // A popup is not an item in the visual tree, so it is looked up as an object and its state
    // read through properties.
    QObject *sheet = app->findObject(u"photoSheet"_s);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // The sheet's options are reached with Tab, and Escape closes it.
    QVERIFY(app->tabTo(app->find(u"galleryOption"_s), 10));
    QTest::keyClick(app->window, Qt::Key_Escape);
    // `visible` and not `opened` is polled: `opened` is already false when the closing transition
    // begins, `visible` only when it has ended.
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(app->currentPageName(), u"RegisterPage"_s);

    // The page's own "Sign In" link leads back.
    QVERIFY(app->tabTo(app->find(u"signInLink"_s)));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    QTRY_VERIFY(app->isSettled());
}

void TestKeyboardUse::quizIsPlayedAndSubmittedByKeyboard()
{
    m_server->answerJson("GET", "/api/quiz-sets/9/questions", 200, kQuiz);
    m_server->answerJson("POST", "/api/quiz-sets/9/start", 201, R"({"success": true, "data": {"attempt": {"id": 5}}})");
    m_server->answerJson("POST", "/api/quiz-sets/9/submit", 200, R"({"success": true})");
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    // The load page moves on to the overview by itself and may have done so before pushScreen()
    // looks, so finding the overview already there counts as success too.
    QVERIFY(app->pushScreen(u"UserQuizLoadPage"_s,
                            {{u"quizSetId"_s, 9},          {u"quizSetName"_s, u"Mock 1"_s},
                             {u"folderId"_s, u"3"_s},      {u"folderName"_s, u"EPS"_s},
                             {u"userEmail"_s, u"guest"_s}, {u"isAdmin"_s, false},
                             {u"fullName"_s, u"Guest"_s},  {u"sessionEmail"_s, QString()}})
            || app->currentPageName() == u"UserQuizOverviewPage"_s);
    QTRY_VERIFY(app->currentPageName() == u"UserQuizOverviewPage"_s && app->isSettled());

    QQuickItem *start = app->waitForShown(u"startButton"_s);
    QVERIFY(app->tabTo(start));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(app->currentPageName() == u"QuizQuestionPage"_s && app->isSettled());
    QQuickItem *back = app->waitForShown(u"goToQuestionsButton"_s);
    QVERIFY(app->tabTo(back));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(app->currentPageName() == u"UserQuizOverviewPage"_s && app->isSettled());

    // "Submit Quiz?": Escape says no, Return says yes.
    QQuickItem *submit = app->waitForShown(u"submitButton"_s);
    // Looked up once, for both openings: the page keeps the same dialog and shows it again.
    QObject *dialog = app->findObject(u"confirmDialog"_s);
    QVERIFY(app->tabTo(submit));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(app->currentPageName(), u"UserQuizOverviewPage"_s);
    const std::vector<LoopbackServer::Request> sent = m_server->requests();
    // The list is read after the dialog has closed, so a submission set off by the Escape would
    // already have had its chance to be sent.
    QVERIFY(std::none_of(sent.cbegin(), sent.cend(), [](const auto &r) { return r.path == "/api/quiz-sets/9/submit"; }));

    QVERIFY(app->tabTo(submit));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(dialog->property("opened").toBool());
    // No Tab comes first: Return pressed straight after the dialog has opened already means yes.
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(app->currentPageName() == u"QuizResultsPage"_s, 5000);
}

void TestKeyboardUse::questionEditorClosesOnEscapeAndAnswersTabAndReturn()
{
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    m_server->answerJson("GET", "/api/quiz-sets/7/questions", 200, kNoQuestions);
    auto app = openWindowAt(u"AdminDashboardPage"_s);
    QVERIFY(app);
    QVERIFY(app->pushScreen(u"QuizSetDetailPage"_s, {{u"quizSetId"_s, 7}, {u"quizSetName"_s, u"Mock 1"_s}}));
    QQuickItem *add = app->waitForShown(u"addButton"_s);
    QVERIFY(add && AppWindow::waitUntilAtRest(add));

    // The editor is made when it first opens.
    QVERIFY(app->tabTo(add));
    QTest::keyClick(app->window, Qt::Key_Return);
    // Waited for rather than just found, because before the first opening there is no such item at
    // all.
    QQuickItem *editor = app->waitForShown(u"questionEditor"_s);
    QVERIFY(editor);
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!editor->isVisible());

    QVERIFY(app->tabTo(add));
    QTest::keyClick(app->window, Qt::Key_Space);
    // The same item comes back at the second opening: closing hides the editor and does not
    // destroy it, so the pointer from above still holds.
    QTRY_VERIFY(editor->isVisible());
    QQuickItem *cancel = app->find(u"editorCancel"_s);
    // Tab stays within the editor while it is open, and reaches its buttons.
    QVERIFY(app->tabTo(cancel));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(app->currentPageName(), u"QuizSetDetailPage"_s);
}

// Two columns may be empty and then choose another path. Without an opener the dialog is opened by
// calling its open(), as in the grant row; without a sheet the button leads to a screen of its
// own, as in the notices row. The closer is the button that Tab must reach, and only the user
// form's is left unpressed.
void TestKeyboardUse::adminSheetsCloseOnEscapeAndAnswerTabAndReturn_data()
{
    QTest::addColumn<QString>("tile");       // the dashboard tile that opens the area
    QTest::addColumn<QString>("screen");     // the screen it opens
    QTest::addColumn<QString>("opener");     // the button on it that opens the sheet
    QTest::addColumn<QString>("sheet");      // the sheet or dialog
    QTest::addColumn<QString>("closer");     // its button that closes it without a change, or one Tab reaches in it
    QTest::newRow("catalogue: folder sheet") << "tile_folders" << "FolderManagementScreen" << "newFolderButton"
                                             << "folderFormSheet" << "closeSheet";
    QTest::newRow("users: user form") << "tile_users" << "UserManagementScreen" << "addUserButton" << "userFormSheet"
                                      << "submitButton";
    QTest::newRow("notices: new notice's form") << "tile_notices" << "AdminNoticeScreen" << "newNoticeButton"
                                                << "" << "backButton";
    QTest::newRow("access: grant dialog") << "tile_access" << "GiveAccessPage" << "" << "grantDialog"
                                          << "grantCancel";
}

void TestKeyboardUse::adminSheetsCloseOnEscapeAndAnswerTabAndReturn()
{
    QFETCH(QString, tile);
    QFETCH(QString, screen);
    QFETCH(QString, opener);
    QFETCH(QString, sheet);
    QFETCH(QString, closer);
    m_server->answerJson("GET", "/api/auth/me", 200, kAdmin);
    // The lists of the four areas are all answered here, although each row visits one of them, so
    // the rows need no server setup of their own.
    m_server->answerJson("GET", "/api/folders", 200, kNoFolders);
    m_server->answerJson("GET", "/api/users", 200, kNoUsers);
    m_server->answerJson("GET", "/api/notices", 200, kNoNotices);
    m_server->answerJson("GET", "/api/admin/notices", 200, kNoNotices);
    m_server->answerJson("GET", "/api/access/users", 200, kNoPeople);
    auto app = openWindowAt(u"AdminDashboardPage"_s);
    QVERIFY(app);
    QQuickItem *tileItem = app->waitForShown(tile);
    QVERIFY2(tileItem, qPrintable(tile));
    QVERIFY(AppWindow::waitUntilAtRest(tileItem));
    // The dashboard's tiles are reached with Tab and opened with Return.
    QVERIFY(app->tabTo(tileItem));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_VERIFY(app->currentPageName() == screen && app->isSettled());

    // Opens the sheet of this row and returns it once open. Null means either that the way to it
    // failed or that the row has no sheet, so the caller must look at `sheet` to tell the two
    // apart.
    const auto openIt = [&]() -> QObject * {
        if (!opener.isEmpty()) {
            QQuickItem *button = app->waitForShown(opener);
            if (!button || !AppWindow::waitUntilAtRest(button) || !app->tabTo(button))
                return nullptr;
            QTest::keyClick(app->window, Qt::Key_Return);
        } else {
            QMetaObject::invokeMethod(app->findObject(sheet), "open");
        }
        if (sheet.isEmpty())
            return nullptr;
        // Searched again at each poll, because a sheet may come into being only when its button is
        // pressed.
        QObject *popup = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (popup = app->window->findChild<QObject *>(sheet)) && popup->property("opened").toBool(); }, 3000);
        return popup;
    };

    if (sheet.isEmpty()) {
        // A form screen of its own: Tab reaches its back button, Return goes back.
        QVERIFY(openIt() == nullptr);
        // openIt() gave null whether or not the button worked, so leaving the screen is the proof
        // that the form was opened.
        QTRY_VERIFY(app->currentPageName() != screen && app->isSettled());
        QVERIFY(app->tabTo(app->waitForShown(closer)));
        QTest::keyClick(app->window, Qt::Key_Return);
        QTRY_VERIFY(app->currentPageName() == screen);
        return;
    }

    // A QPointer, because closing may destroy the sheet: a null pointer then counts as closed, and
    // reading a property of a destroyed object is avoided.
    QPointer<QObject> popup = openIt();
    QVERIFY2(popup, qPrintable(sheet));
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!popup || !popup->property("visible").toBool());
    QCOMPARE(app->currentPageName(), screen);

    // Opened a second time, since the first opening was used up by Escape; now the way out is by a
    // button inside.
    popup = openIt();
    QVERIFY(popup);
    QQuickItem *close = nullptr;
    QTRY_VERIFY((close = app->find(closer)) && close->isVisible());
    QVERIFY(app->tabTo(close));
    // The name alone could also match a button on the page beneath. This shows that Tab reached
    // the one inside the open sheet.
    QCOMPARE(KeyboardNavigation::popupOf(close), popup.data());
    if (closer == u"submitButton"_s) {
        // The form's own button is only reached here; Escape closes the form unsent.
        QTest::keyClick(app->window, Qt::Key_Escape);
    } else {
        QTest::keyClick(app->window, Qt::Key_Return);
    }
    QTRY_VERIFY(!popup || !popup->property("visible").toBool());
    QCOMPARE(app->currentPageName(), screen);
}

void TestKeyboardUse::tabbedTileBelowTheFoldIsScrolledIntoView()
{
    auto app = openLearnerHome();
    QVERIFY(app);
    // A short window: the last tiles lie below the fold.
    app->window->resize(360, 560);
    QQuickItem *logout = app->find(u"tile_logout"_s);
    QVERIFY(AppWindow::waitUntilAtRest(logout));
    // True when the whole height of the item lies inside the window. In a window 560 high, a tile
    // from 500 to 590 fails because its bottom is past 560, though its top can be seen.
    const auto onView = [&](QQuickItem *item) {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.top() >= 0 && box.bottom() <= app->window->height();
    };
    // Makes sure that the tile really starts out of view; otherwise the check after the tabbing
    // would pass without any scrolling.
    QTRY_VERIFY(!onView(logout));
    QVERIFY(app->tabTo(logout));
    QTRY_VERIFY(onView(logout));
    // Going back up brings the first tile back into view.
    QQuickItem *first = nullptr;
    // Goes back with Shift+Tab and stops at the first item met whose name begins with tile_.
    // Anything else that takes the focus is dropped and the search goes on, for 20 steps at most;
    // if none is found, `first` stays null and the check below fails.
    for (int i = 0; i < 20 && !(first && first->hasActiveFocus()); ++i) {
        QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
        first = app->window->activeFocusItem();
        if (first && !first->objectName().startsWith(u"tile_"_s))
            first = nullptr;
    }
    QVERIFY(first);
    QTRY_VERIFY(onView(first));
}

void TestKeyboardUse::upAndDownMoveBetweenCards()
{
    auto app = openLearnerHome();
    QVERIFY(app);
    QQuickItem *logout = app->find(u"tile_logout"_s);
    QVERIFY(app->tabTo(logout));
    QTest::keyClick(app->window, Qt::Key_Up);
    // Read at once, without polling: keyClick() returns after the key has been delivered, and the
    // focus moves while it is handled.
    QQuickItem *before = app->window->activeFocusItem();
    QVERIFY(before && before != logout);
    QVERIFY2(before->objectName().startsWith(u"tile_"_s), qPrintable(before->objectName()));
    // A control has visualFocus only when the focus came to it by keyboard. So Up must pass on a
    // keyboard reason with the focus, or the card would hold it without showing it.
    QVERIFY(before->property("visualFocus").toBool());
    QTest::keyClick(app->window, Qt::Key_Down);
    QCOMPARE(app->window->activeFocusItem(), logout);
}

void TestKeyboardUse::focusGoesBackToTheOpenerWhenADialogCloses()
{
    auto app = openLearnerHome();
    QVERIFY(app);
    QQuickItem *logout = app->find(u"tile_logout"_s);
    QVERIFY(app->tabTo(logout));
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *dialog = app->findObject(u"logoutDialog"_s);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    // The dialog has the keys: Tab stays in it.
    QVERIFY(KeyboardNavigation::popupOf(app->window->activeFocusItem()) == dialog);
    // The focus is looked at after every Tab and not just at the end, so a step that leaves the
    // dialog and comes back is noticed too.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(app->window, Qt::Key_Tab);
        QCOMPARE(KeyboardNavigation::popupOf(app->window->activeFocusItem()), dialog);
    }
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Back on the tile that opened it, its ring showing, so Tab goes on from there.
    QTRY_COMPARE(app->window->activeFocusItem(), logout);
    // The focus has to come back as keyboard focus; with another reason the tile would have it but
    // show no ring.
    QVERIFY(logout->property("visualFocus").toBool());
    QCOMPARE(app->currentPageName(), u"UserHomePage"_s);
}

void TestKeyboardUse::confirmingTwiceInOneOpeningSendsOnce()
{
    m_server->answerJson("POST", "/api/auth/logout", 200, R"({"success":true,"message":"Logged out"})");
    auto app = openLearnerHome();
    QVERIFY(app);
    QQuickItem *logout = app->find(u"tile_logout"_s);
    app->click(logout);
    // The dialog goes with its page once the logout has led away from it.
    QPointer<QObject> dialog = app->findObject(u"logoutDialog"_s);
    // The pointer may turn null later, when the logout removes the page that holds the dialog, so
    // the checks on it allow for that.
    QTRY_VERIFY(dialog && dialog->property("opened").toBool());
    QQuickItem *confirm = app->waitForShown(u"confirmLogoutButton"_s);
    QVERIFY(confirm);
    // A double click: the second click lands while the dialog fades out.
    const QPoint centre = confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint();
    // A double click holds two presses, and the click after it adds a third at the same point. The
    // point was worked out beforehand, because the button may be fading or gone by the time the
    // later presses land.
    QTest::mouseDClick(app->window, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
    QTRY_VERIFY(app->currentPageName() != u"UserHomePage"_s);
    // Leaves time for a second logout request to arrive; counting at once could miss it.
    QTest::qWait(200);
    const std::vector<LoopbackServer::Request> sent = m_server->requests();
    // Three presses in one opening, yet a single request: the first confirmation uses the opening
    // up.
    QCOMPARE(std::count_if(sent.cbegin(), sent.cend(), [](const auto &r) { return r.path == "/api/auth/logout"; }), 1);
}

void TestKeyboardUse::keysBeneathAModalLayerGoIntoIt_data()
{
    QTest::addColumn<bool>("layerTakesFocus");
    QTest::newRow("a layer that takes the focus") << true;
    // With the focus left on the page, the keys would normally go to the back button, so this is
    // the row where they have to be led into the layer.
    QTest::newRow("a layer that leaves it beneath") << false;
}

void TestKeyboardUse::keysBeneathAModalLayerGoIntoIt()
{
    QFETCH(bool, layerTakesFocus);
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    QQuickItem *back = nullptr;
    const std::unique_ptr<QObject> layer = openLayerOverLogin(*app, kModalLayer, layerTakesFocus, &back);
    QVERIFY(layer);

    // Return, Space, the back key and Tab Tab Return press nothing beneath.
    QTest::keyClick(app->window, Qt::Key_Return);
    QTest::keyClick(app->window, Qt::Key_Space);
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(app->window, Qt::Key_Tab);
    // A single Tab has brought the focus into the layer in both rows, also where it began on the
    // button beneath.
    QCOMPARE(KeyboardNavigation::popupOf(app->window->activeFocusItem()), layer.get());
    // Time for a wrong change of page to begin; Return, Space or Alt+Left would have left the
    // login page had they reached it.
    QTest::qWait(300);
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);
    QTest::keyClick(app->window, Qt::Key_Return);
    // Exactly 1: the Return now pressed the layer's button, and the earlier Return and Space, sent
    // before Tab had reached it, did not.
    QTRY_COMPARE(layer->property("pressed").toInt(), 1);
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);

    // Escape closes it, and the focus is back on the button beneath.
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!layer->property("visible").toBool());
    // The focus returns in both rows, although Tab had moved it into the layer since.
    QTRY_COMPARE(app->window->activeFocusItem(), back);
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);
}

void TestKeyboardUse::escapeRejectsADialogWhereverTheFocusIs_data()
{
    QTest::addColumn<bool>("layerTakesFocus");
    QTest::newRow("the focus in the dialog") << true;
    QTest::newRow("the focus left beneath it") << false;
}

void TestKeyboardUse::escapeRejectsADialogWhereverTheFocusIs()
{
    QFETCH(bool, layerTakesFocus);
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    QQuickItem *back = nullptr;
    const std::unique_ptr<QObject> layer = openLayerOverLogin(*app, kModalDialog, layerTakesFocus, &back);
    QVERIFY(layer);
    // Checks the setup of the row before any key is sent: the focus is in the dialog if and only
    // if the dialog was made to take it.
    QCOMPARE(KeyboardNavigation::popupOf(app->window->activeFocusItem()) == layer.get(), layerTakesFocus);

    // Rejected, not only closed: what the dialog does on its rejection (a progress dialog's
    // Cancel) happens from wherever the focus is.
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!layer->property("visible").toBool());
    // Closing alone would hide the dialog and leave this at 0; a key handled both by the dialog
    // and from the page beneath would give 2.
    QCOMPARE(layer->property("rejections").toInt(), 1);
    QTRY_COMPARE(app->window->activeFocusItem(), back);
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);
}

void TestKeyboardUse::focusRingShowsOnEveryBackground_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::newRow("the indigo title bar") << "ForgotPasswordPage" << "backButton";
    QTest::newRow("the teal title bar") << "ContactUsPage" << "backButton";
    QTest::newRow("a white page") << "LoginPage" << "forgotPasswordLink";
}

void TestKeyboardUse::focusRingShowsOnEveryBackground()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    QVERIFY(app->pushScreen(screen));
    QQuickItem *target = app->waitForShown(control);
    QVERIFY(target && AppWindow::waitUntilAtRest(target));
    QVERIFY(app->tabTo(target));
    QQuickItem *ring = app->find(u"focusRing"_s);
    QTRY_VERIFY(ring->isVisible());
    // What lies under the ring: the colour of the nearest background the control sits on
    // (its bar's, its page's). The offscreen grab does not draw the bars' elevated
    // backgrounds, so the colours are compared as the window would draw them.
    QColor under;
    // Climbs from the control's parent towards the root and stops at the first opaque colour. An
    // item without a `background` gives a null pointer and is passed over.
    for (QQuickItem *it = target->parentItem(); it && !under.isValid(); it = it->parentItem()) {
        auto *background = it->property("background").value<QQuickItem *>();
        const QColor colour = background ? background->property("color").value<QColor>() : QColor();
        // A translucent background would let what lies beneath it show through, so its colour
        // alone would not be what the eye sees there.
        if (colour.isValid() && colour.alpha() == 255)
            under = colour;
    }
    QVERIFY(under.isValid());
    int best = 0;
    // The ring may be drawn in several parts, so its children are measured along with it. It is
    // enough that one part stands out, and the loop counts on each part having a border.
    QList<QQuickItem *> rings{ring};
    rings += ring->childItems();
    for (QQuickItem *part : std::as_const(rings)) {
        const QColor c = part->property("border").value<QObject *>()->property("color").value<QColor>();
        // A see-through or hairline border is left out, since its nominal colour would promise
        // more contrast than can be seen.
        if (c.alpha() < 255 || part->property("border").value<QObject *>()->property("width").toReal() < 1)
            continue;
        // The distance is the sum of the differences in red, green and blue, from 0 to 765. On
        // white, a border of (0, 0, 255) gives 255 + 255 + 0 = 510 and passes, while (200, 200,
        // 255) gives 55 + 55 + 0 = 110 and would not reach 200.
        best = std::max(best, std::abs(c.red() - under.red()) + std::abs(c.green() - under.green())
                                  + std::abs(c.blue() - under.blue()));
    }
    QVERIFY2(best >= 200, qPrintable(u"the ring differs from its background by only %1"_s.arg(best)));
}

void TestKeyboardUse::aFocusedPageIsNotScrolledAway()
{
    auto app = openWindowAt(u"HomePage"_s);
    QVERIFY(app);
    // A view that a page fills, and a swipe view on its second page: an item that fills its
    // view is already in view, and a swipe view keeps its own place.
    QQmlComponent component(&app->engine);
    component.setData("import QtQuick; import QtQuick.Controls\n"
                      "Item { width: 300; height: 200\n"
                      "  property alias flick: flick; property alias swipe: swipe\n"
                      "  Flickable { id: flick; width: 300; height: 200; contentHeight: 600\n"
                      "    Control { objectName: 'filling'; y: 200; width: 300; height: 200 } }\n"
                      "  SwipeView { id: swipe; width: 300; height: 200; currentIndex: 1\n"
                      "    Control { objectName: 'first' } Control { objectName: 'second' } } }",
                      QUrl());
    // Placed on the current page so that the items belong to a window and are laid out. `made`
    // owns them and, being declared after the window, is destroyed before it.
    std::unique_ptr<QObject> made(component.createWithInitialProperties({{u"parent"_s, QVariant::fromValue(app->currentPage())}}));
    auto *root = qobject_cast<QQuickItem *>(made.get());
    // `root` is null both when the QML failed to load and when it made something other than an
    // item; the error text tells which.
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *flick = root->property("flick").value<QQuickItem *>();
    auto *swipe = root->property("swipe").value<QQuickItem *>();
    // The control named filling runs from 200 to 400 in the content, so with contentY at 200 it
    // covers the 200 high view exactly.
    flick->setProperty("contentY", 200);
    QTRY_COMPARE(swipe->property("currentIndex").toInt(), 1);
    auto *list = swipe->property("contentItem").value<QQuickItem *>();
    // Gives the swipe view time to come to rest on its second page, so that `shown` is a final
    // position and not one passed on the way.
    QTest::qWait(100);
    const qreal shown = list->property("contentX").toReal();

    // Called directly and not by way of the focus, so that a change of position can come from this
    // call alone.
    KeyboardNavigation::ensureVisible(AppWindow::findVisual(root, u"filling"_s));
    QCOMPARE(flick->property("contentY").toReal(), 200.0);
    KeyboardNavigation::ensureVisible(AppWindow::findVisual(root, u"second"_s));
    // The position is compared with what the view had chosen itself, not with a worked-out number,
    // so the check does not depend on how the swipe view lays out its pages.
    QCOMPARE(list->property("contentX").toReal(), shown);
}

OVIK_TEST_MAIN(TestKeyboardUse)
#include "tst_keyboard_use.moc"
