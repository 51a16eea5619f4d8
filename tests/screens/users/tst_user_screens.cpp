/*
 * Drives the user management screen with clicks, keys and property reads, and checks both what it
 * shows and which HTTP requests it sends. Apart from the plain password rule checks, a test
 * scripts answers on a loopback server, opens the screen with openUsers(), acts through the card,
 * menu and sheet helpers, and then compares the UI and the server's request log. init() gives
 * every test and data row a new server and environment, so request counts start at zero and are
 * compared as absolute numbers. An answer must be scripted before the action that asks for it, and
 * no window may outlive the test that opened it.
 */
#include "app_window.h"
#include "endpoints/app_url.h"
#include "keyboard_walk_users.h"
#include "long_text.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "screens/users/password_rules.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/app_navigator.h"
#include "utils/display_text.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The signed-in account, which init() scripts for /api/auth/me. Its role is admin, and openUsers()
// expects the admin dashboard as the first page. The line break inside the raw literal is part of
// the body, which JSON permits between members.
const char *kAdminMe = R"({"success":true,"data":{"id":1,"full_name":"Admin Park","email":"admin@ovik.test",
    "image":null,"role":"admin"}})";

// Wraps ready-made user objects in a list answer that is always page 1. The objects go in
// verbatim, so several need their own commas, and an empty string gives an empty array. The total
// is not derived from them: page(kSita, 41, 6) announces 41 members on 6 pages but delivers one.
std::string page(const std::string &users, int total, int lastPage = 1)
{
    // The raw literal ends at the first parenthesis followed by a quote, so the brackets of the
    // array stay part of the JSON text while the users are spliced in between.
    return R"({"success":true,"data":{"users":[)" + users + R"(],"pagination":{"total":)" + std::to_string(total)
           + R"(,"current_page":1,"last_page":)" + std::to_string(lastPage) + "}}}";
}

// Users from..from+count-1 as page current of last (total 8 a page).
std::string usersPage(int from, int count, int current, int last)
{
    // Built up as text, object by object. With from 9 and count 8 the loop below yields the ids 9
    // to 16, named "Learner 9" to "Learner 16".
    std::string users;
    for (int id = from; id < from + count; ++id) {
        // The comma goes in front of every object but the first, because JSON allows no trailing
        // comma.
        if (!users.empty())
            users += ',';
        users += R"({"id":)" + std::to_string(id) + R"(,"full_name":"Learner )" + std::to_string(id)
            + R"(","email":"l)" + std::to_string(id) + R"(@ovik.test","role":"user"})";
    }
    // The total is last * 8 whatever count says, so pages agree with it only when callers pass a
    // count of 8. For last = 3 it reports 24 members.
    return R"({"success":true,"data":{"users":[)" + users + R"(],"pagination":{"total":)" + std::to_string(last * 8)
           + R"(,"current_page":)" + std::to_string(current) + R"(,"last_page":)" + std::to_string(last) + "}}}";
}

// An ordinary user. Expectations elsewhere repeat its values: id 3 in "/api/users/3" and in the
// password request, the name in the dialog texts. It is a std::string so that it can be joined by
// + with a comma and a second record.
const std::string kSita = R"({"id":3,"full_name":"Sita Gurung","email":"sita@ovik.test","phone":"0103456789",
    "image":null,"role":"user"})";
// An administrator, listed after kSita where a test needs two cards. Card 1 then offers "Remove
// Admin" while card 0 offers "Make Admin".
const std::string kAdminLee = R"({"id":4,"full_name":"Jin Lee","email":"jin@ovik.test","phone":"0104445555",
    "image":null,"role":"admin"})";

// A picture as the photo picker would hand it over.
QUrl savedPicture(const QTemporaryDir &dir, const QString &name)
{
    // The size is small because only the handling of the file matters here, not the picture in it.
    QImage picture(40, 30, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so it is filled before it is
    // written.
    picture.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    // save() takes the format from the suffix, so the name needs one, such as "mina.png". A failed
    // write gives an empty URL. The file goes when the temporary directory does, so the caller
    // keeps that alive while the app may still read the picture.
    return picture.save(path) ? QUrl::fromLocalFile(path) : QUrl();
}

} // namespace

// The user management screen with its cards, menus, dialogs and sheets, driven as an
// administrator would, against a scripted backend.
class TestUserScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of
    // one. The other private slots are the tests, run in the order in which they are declared.
    void init();
    void cleanup();

    // A slot with the suffix _data fills the table for the test of the same name. The pair is
    // matched by name, so renaming one means renaming the other.
    void passwordRules_data();
    void passwordRules();
    void cardsFollowTheRole_data();
    void cardsFollowTheRole();
    void recordWithoutNameImagePhoneOrId();
    void megabyteTextsReachTheCardClipped();
    void headerShowsZeroAndSpinnerWhileLoading();
    void searchMatchingNobodyShowsTheEmptyState();
    void chipsFetchTheirRole();
    void nextPageKeepsTheRowsAndTheScrollPosition();
    void aReopenedScreenIsUnfiltered();
    void confirmationDialogs_data();
    void confirmationDialogs();
    void passwordSheetChecksLiveAndSendsOnce();
    void passwordSheetDismissedBeforeSendingSendsNothing();
    void addSheetSendsTheNewUser();
    void aRefusedAddKeepsTheSheetAndItsValues_data();
    void aRefusedAddKeepsTheSheetAndItsValues();
    void passwordFieldsStayWhereTheyAreWhenTheRulesShow();
    void aRefusedPasswordKeepsTheSheet();
    void editSheetOffersNoPhotoNorPassword();
    void blankRequiredValuesDoNothingAndAClosedSheetTakesItsPhoto();
    void keyboardAloneAddsAUserWithAPhoto();
    void passwordSheetIsAnsweredByKeys();
    void aDoubleClickSendsOnce_data();
    void aDoubleClickSendsOnce();
    void nothingBeneathAnOpenLayerReacts_data();
    void nothingBeneathAnOpenLayerReacts();
    void cardMenuOpensBesideItsCardFromTheKeyboard();

private:
    // The helpers that return a value report failure as null: QVERIFY expands to a bare return and
    // compiles only in void functions. Callers therefore check each result with QVERIFY before
    // using it.
    std::unique_ptr<AppWindow> openUsers();
    QQuickItem *card(AppWindow &app, int index);
    // Opens the card's menu and gives the named entry, also when that entry is hidden for the
    // user's role.
    QQuickItem *openMenuEntry(AppWindow &app, int cardIndex, const QString &entry);
    // Opens a sheet from the first card's menu entry, or from the "Add User" button when no
    // entry is named; gives it once it has opened.
    QObject *openSheet(AppWindow &app, const QString &entry, const QString &sheetName);
    // The confirmation dialog or a sheet opened from the card's menu entry (a sheet from
    // "Add User" when no entry is named); null when it did not open.
    QObject *openLayer(AppWindow &app, int cardIndex, const QString &entry, const QString &layer);
    // The last request received for the path.
    [[nodiscard]] LoopbackServer::Request lastRequestTo(const std::string &path) const;
    // The last registration form sent: name, e-mail, phone and password, then the name of
    // its fifth part (the photo).
    [[nodiscard]] QStringList sentRegistration() const;
    // Types name, e-mail, phone and password into the open add sheet and sends it; the sheet
    // closes after the answer.
    void submitNewUser(AppWindow &app, const QStringList &typed);
    // Counts requests whose method and path both match. The query is not compared, so every page,
    // search and role filter of the user list counts under the same path.
    [[nodiscard]] size_t requestsTo(const std::string &method, const std::string &path) const;

    // Declared before m_env, so that the environment built on this server's origin is destroyed
    // first even if cleanup() has not run.
    std::unique_ptr<LoopbackServer> m_server;
    // Optional because it cannot be built before init() has a server whose origin it can be given.
    std::optional<TestEnvironment> m_env;
};

void TestUserScreens::init()
{
    // A new server per test and per row also means an empty request log and no answers left over
    // from the test before.
    m_server = std::make_unique<LoopbackServer>();
    // The pauses are cut to milliseconds to keep the run short. Those not set to zero leave time
    // to act or look in between, such as the 30 ms before a password is sent. Designated
    // initialisers must follow the order of the fields in Timings, and fields left out, such as
    // request, keep their defaults.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms,
                                              .afterRegistration = 0ms,
                                              .userSearchDebounce = 50ms,
                                              .userReloadPause = 5ms,
                                              .userFormClose = 40ms,
                                              .passwordBeforeSend = 30ms,
                                              .passwordClose = 60ms});
    // When a check fails in init(), Qt Test skips the test function, so no test runs in an
    // environment that is not ready.
    QVERIFY(m_env->isReady());
    // Scripted here and not in the tests, since every window starts by finding out who is signed
    // in.
    m_server->answerJson("GET", "/api/auth/me", 200, kAdminMe);
}

void TestUserScreens::cleanup()
{
    // The reverse of init(): the environment goes before the server whose origin it was given. The
    // windows are locals of the test functions and are already destroyed by now.
    m_env.reset();
    m_server.reset();
}

std::unique_ptr<AppWindow> TestUserScreens::openUsers()
{
    // Tests script the first user list before they call this, because the screen asks for it as
    // soon as it is pushed.
    auto app = std::make_unique<AppWindow>();
    // Two conditions are polled, the page name and isSettled(), so the next page is pushed only
    // once the dashboard has come to rest. A start that takes longer than 5 seconds gives a null
    // pointer.
    if (!app->isReady()
        || !QTest::qWaitFor([&] { return app->currentPageName() == u"AdminDashboardPage"_s && app->isSettled(); }, 5000))
        return {};
    // Pushes the page through the navigator directly, without looking for a way to it on the
    // dashboard.
    app->window->findChild<AppNavigator *>()->push(u"UserManagementScreen"_s);
    // Waits for the screen but not for its users. That lets a test with a delayed answer look at
    // the loading state; the others wait for a card or a count.
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"UserManagementScreen"_s && app->isSettled(); }, 5000))
        return {};
    return app;
}

// Finds a card by its row, counted from 0, through the object name "userCard_<index>".
QQuickItem *TestUserScreens::card(AppWindow &app, int index)
{
    // Set inside the polling lambda, so it holds what the last poll found. The outcome of the wait
    // is discarded on purpose: after 3 seconds the result is null if no such card exists, and
    // otherwise the card as it is then.
    QQuickItem *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = app.find(u"userCard_%1"_s.arg(index))) && found->opacity() == 1.0; },
                          3000);
    return found;
}

QQuickItem *TestUserScreens::openMenuEntry(AppWindow &app, int cardIndex, const QString &entry)
{
    // Waits for the card first, so tests may ask for a menu right after the screen has opened.
    QQuickItem *userCard = card(app, cardIndex);
    if (!userCard)
        return nullptr;
    // Searched within the card, as each card has a button of this name.
    QQuickItem *button = AppWindow::findVisual(userCard, u"cardMenuButton"_s);
    if (!button)
        return nullptr;
    // The order matters: the menu is made by this tap, so neither it nor its entries can be looked
    // up before.
    app.click(button);
    // findChild() also returns items that are not visible. cardsFollowTheRole() relies on that: it
    // fetches "Make Admin" on an administrator's card and checks that it is hidden.
    auto *item = userCard->findChild<QQuickItem *>(entry);
    QObject *menu = userCard->findChild<QObject *>(u"cardMenu"_s);
    // The lookups come right after the click, without polling, so the menu has to be created while
    // the click is handled. Only its opening is waited for.
    if (!item || !menu || !QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 2000))
        return nullptr;
    // The entry is returned unclicked; the caller decides whether to click it or just to look at
    // it.
    return item;
}

QObject *TestUserScreens::openSheet(AppWindow &app, const QString &entry, const QString &sheetName)
{
    // An empty entry stands for the "Add User" button. Any other entry is taken from card 0, so a
    // test that needs a sheet for another user cannot use this helper.
    QQuickItem *trigger = entry.isEmpty() ? app.find(u"addUserButton"_s) : openMenuEntry(app, 0, entry);
    if (!trigger)
        return nullptr;
    app.click(trigger);
    // Looked up anew on each poll, since the sheet may not exist until the click has been handled.
    // "opened" turns true only at the end of the opening transition, so fields can be used once
    // this returns.
    QObject *sheet = nullptr;
    if (!QTest::qWaitFor([&] { return (sheet = app.findObject(sheetName)) && sheet->property("opened").toBool(); },
                         3000))
        return nullptr;
    return sheet;
}

QObject *TestUserScreens::openLayer(AppWindow &app, int cardIndex, const QString &entry, const QString &layer)
{
    // cardIndex counts for the confirmation dialog only. A sheet goes through openSheet(), which
    // always uses card 0.
    if (layer != u"confirmDialog")
        return openSheet(app, entry, layer);
    // From here on the layer is the confirmation dialog, which every row reaches through a menu
    // entry and never through the "Add User" button.
    QQuickItem *item = openMenuEntry(app, cardIndex, entry);
    if (!item)
        return nullptr;
    app.click(item);
    // The same wait as in openSheet(): existing is not enough, the dialog must also report that it
    // is fully open.
    QObject *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = app.findObject(layer)) && dialog->property("opened").toBool(); }, 3000))
        return nullptr;
    return dialog;
}

LoopbackServer::Request TestUserScreens::lastRequestTo(const std::string &path) const
{
    // Stays default-constructed when nothing was sent to the path, so callers make sure of a
    // request first, usually by waiting on requestsTo().
    LoopbackServer::Request found;
    // Walks the whole log and keeps overwriting, so the last match wins. The method is not
    // compared.
    for (const auto &request : m_server->requests()) {
        if (request.path == path)
            found = request;
    }
    return found;
}

QStringList TestUserScreens::sentRegistration() const
{
    // After a form has been sent twice this reads the second one, which is how
    // aRefusedAddKeepsTheSheetAndItsValues() checks the repeat.
    const LoopbackServer::Request form = lastRequestTo("/api/auth/register");
    QStringList sent;
    // Index 4 is the photo, whose content is binary; its part name is taken instead. A form with a
    // photo thus gives five strings, the last being "profile_image", and one without gives no such
    // entry.
    for (size_t i = 0; i < form.parts.size(); ++i)
        sent.append(QString::fromStdString(i == 4 ? form.parts.at(i).name : form.parts.at(i).content));
    return sent;
}

size_t TestUserScreens::requestsTo(const std::string &method, const std::string &path) const
{
    size_t count = 0;
    // Each comparison pair yields a bool, which adds 1 or 0 to the count.
    for (const auto &request : m_server->requests())
        count += request.method == method && request.path == path;
    return count;
}

void TestUserScreens::submitNewUser(AppWindow &app, const QStringList &typed)
{
    // The order is that of the typed values: name, e-mail, phone, password. typed must hold at
    // least four entries, because they are read by the same index.
    const QStringList fields{u"nameField"_s, u"emailField"_s, u"phoneField"_s, u"passwordField"_s};
    for (qsizetype i = 0; i < fields.size(); ++i)
        app.type(app.find(fields.at(i)), typed.at(i));
    app.click(app.find(u"submitButton"_s));
    // Expects exactly one registration in the whole test, so it suits only a test that has sent
    // none before. A failure here returns from this helper alone; the caller has to ask
    // QTest::currentTestFailed().
    QTRY_COMPARE(requestsTo("POST", "/api/auth/register"), size_t(1));
    QTRY_VERIFY(!app.findObject(u"userFormSheet"_s));
}

void TestUserScreens::passwordRules_data()
{
    // The expected results stand in the order in which passwordRules() collects them, so a rule
    // added to one list must be added at the same place in the other.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QList<bool>>("rules"); // length, upper, lower, digit, special, match

    // Both sides of the length limit: "Ab1!xyz" has 7 characters and fails on length alone, while
    // one more letter makes the next row pass in full.
    QTest::newRow("7 characters are too short") << u"Ab1!xyz"_s << u"Ab1!xyz"_s
                                                << QList<bool>{false, true, true, true, true, true};
    QTest::newRow("8 characters pass") << u"Ab1!xyzw"_s << u"Ab1!xyzw"_s << QList<bool>{true, true, true, true, true, true};
    // Two empty strings are equal, yet the match rule must say no. Otherwise an untouched form
    // would already show one rule as met.
    QTest::newRow("empty confirmation never matches") << QString() << QString()
                                                      << QList<bool>{false, false, false, false, false, false};
    // The 9 characters hold an upper-case letter, lower-case letters and a digit, so only the
    // hyphen and underscore could satisfy the special rule, and they do not.
    QTest::newRow("hyphen and underscore are not special") << u"Abcdef1-_"_s << u"x"_s
                                                           << QList<bool>{true, true, true, true, false, false};
    QTest::newRow("a double quote is special") << u"abc\"defg"_s << u"abc\"defg"_s
                                               << QList<bool>{true, false, true, false, true, true};
    QTest::newRow("a vertical bar is special") << u"ABC|DEFG"_s << u"ABC|DEFG"_s
                                               << QList<bool>{true, true, false, false, true, true};
    // The confirmation has one more blank at its end, so this row also shows that a difference in
    // blanks alone is a mismatch.
    QTest::newRow("square brackets and blanks are not") << u"[ab] cd9"_s << u"[ab] cd9 "_s
                                                        << QList<bool>{true, false, true, true, false, false};
    // These are letters with a case and digits by Unicode, so a check built on QChar::isUpper() or
    // isDigit() would accept them. Length still counts them: 8 characters.
    QTest::newRow("letters beyond basic Latin do not count") << u"ÄÖÜäöü١٢"_s << u"ÄÖÜäöü١٢"_s
                                                             << QList<bool>{true, false, false, false, false, true};
    // Nothing is trimmed before comparing: the password ends in a blank that the confirmation
    // lacks, so every rule holds but the match.
    QTest::newRow("blanks around are kept") << u" Ab1$xyz "_s << u" Ab1$xyz"_s
                                            << QList<bool>{true, true, true, true, true, false};
}

void TestUserScreens::passwordRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QList<bool>, rules);
    // Each rule is called on its own and the results are compared as one list, so a failing row
    // points to the index of the rule that differs.
    const QList<bool> results{PasswordRules::hasMinLength(password), PasswordRules::hasUppercase(password),
                              PasswordRules::hasLowercase(password), PasswordRules::hasDigit(password),
                              PasswordRules::hasSpecial(password), PasswordRules::matches(password, confirmation)};
    QCOMPARE(results, rules);
    // allValid() must agree with the single rules: true exactly when no expected value is false.
    // Of the rows above, only "8 characters pass" gives true.
    QCOMPARE(PasswordRules::allValid(password, confirmation), !rules.contains(false));
}

void TestUserScreens::cardsFollowTheRole_data()
{
    // The role is raw JSON, quotes included, so that the last row can send a null instead of a
    // string.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<bool>("offersMake");
    // Only the exact text "user" is offered "Make Admin". "User" and a missing role get the same
    // badge but the other entry, so the badge and the menu follow different comparisons.
    QTest::newRow("user") << u"\"user\""_s << u"User"_s << true;
    // The admin badge ignores case: "ADMIN" is shown as "Admin".
    QTest::newRow("admin in capitals") << u"\"ADMIN\""_s << u"Admin"_s << false;
    QTest::newRow("capital User") << u"\"User\""_s << u"User"_s << false;
    QTest::newRow("no role") << u"null"_s << u"User"_s << false;
}

void TestUserScreens::cardsFollowTheRole()
{
    QFETCH(QString, role);
    QFETCH(QString, badge);
    QFETCH(bool, offersMake);
    // The three-word name shows how initials are made: "Min jun Kim" gives "MK", the first and
    // last word without the middle one.
    m_server->answerJson("GET", "/api/users", 200,
                         page(R"({"id":5,"full_name":"Min jun Kim","email":"minjun@ovik.test","phone":"0101234567",
                                   "image":null,"role":)" + role.toStdString() + "}", 1));
    auto app = openUsers();
    QVERIFY(app);
    QQuickItem *userCard = card(*app, 0);
    QVERIFY(userCard);
    QCOMPARE(AppWindow::findVisual(userCard, u"roleBadgeText"_s)->property("text").toString(), badge);
    QCOMPARE(AppWindow::findVisual(userCard, u"avatarInitials"_s)->property("text").toString(), u"MK"_s);
    QVERIFY(AppWindow::findVisual(userCard, u"cardPhone"_s)->isVisible());
    // A card of a long list draws its shadow without a layer and makes its menu only when
    // the menu is tapped.
    QCOMPARE(drawingCostsIn(userCard), QStringList());

    // Succeeds for every role, since a hidden entry is returned as well. Whether the entry is
    // offered is told by its visibility below.
    QQuickItem *make = openMenuEntry(*app, 0, u"menu_make_admin"_s);
    QVERIFY(make);
    // The two role entries exclude each other, so exactly one of them is visible whatever the role
    // is.
    QQuickItem *remove = userCard->findChild<QQuickItem *>(u"menu_remove_admin"_s);
    QTRY_COMPARE(make->isVisible(), offersMake);
    QCOMPARE(remove->isVisible(), !offersMake);
    for (const QString &always : {u"menu_change_password"_s, u"menu_edit"_s, u"menu_delete"_s})
        QVERIFY2(userCard->findChild<QQuickItem *>(always)->isVisible(), qPrintable(always));
}

void TestUserScreens::recordWithoutNameImagePhoneOrId()
{
    // The first record has neither id, name, phone nor image, and must still get a card instead of
    // being dropped or breaking the list. The second one is complete enough to show that a photo
    // replaces the initials.
    m_server->answerJson("GET", "/api/users", 200,
                         page(R"({"email":"ghost@ovik.test","role":"user"},)"
                              R"({"id":9,"full_name":"Photo Person","email":"p@ovik.test","image":"avatars/p.png","role":"user"})",
                              2));
    auto app = openUsers();
    QVERIFY(app);
    QQuickItem *ghost = card(*app, 0);
    QVERIFY(ghost);
    QCOMPARE(AppWindow::findVisual(ghost, u"cardTitle"_s)->property("text").toString(), u"—"_s);
    QCOMPARE(AppWindow::findVisual(ghost, u"avatarInitials"_s)->property("text").toString(), u"?"_s);
    QVERIFY(!AppWindow::findVisual(ghost, u"cardPhone"_s)->isVisible());
    // Every action needs the id: a record without one offers none.
    QVERIFY(!AppWindow::findVisual(ghost, u"cardMenuButton"_s)->isVisible());

    QQuickItem *withPhoto = card(*app, 1);
    QVERIFY(withPhoto);
    // The backend sends a relative path, which must be resolved to the server's origin plus
    // "/api/res/".
    QCOMPARE(AppWindow::findVisual(withPhoto, u"userAvatar"_s)->property("source").toUrl(),
             QUrl(m_server->origin() + u"/api/res/avatars/p.png"_s));
    QVERIFY(!AppWindow::findVisual(withPhoto, u"avatarInitials"_s)->isVisible());
}

void TestUserScreens::megabyteTextsReachTheCardClipped()
{
    // An 8 MB name of many words, and an e-mail and phone as long: the card shows a line of each.
    // Megabytes of answer take a while to arrive on a busy machine.
    const ScopedTimings patient([](Timings &t) { t.request = 120s; });
    // 8 << 20 is 8,388,608. The added " Jun" makes the last word differ from the repeated ones, so
    // the initials can prove that the far end of the name was read.
    const std::string name = longText(8 << 20, "Kim Min ") + " Jun";
    const std::string email = longText(4 << 20, "e");
    const std::string phone = longText(2 << 20, "9");
    m_server->answerJson("GET", "/api/users", 200,
                         page(R"({"id":5,"full_name":")" + name + R"(","email":")" + email + R"(@ovik.test","phone":")"
                                  + phone + R"(","image":null,"role":"user"})",
                              1));
    auto app = openUsers();
    QVERIFY(app);
    // card() gives up after 3 seconds, far too soon for an answer of this size, so the card is
    // first awaited for 120 seconds, as long as the request itself may take.
    QVERIFY(waitWithoutSleeping([&] { return app->find(u"userCard_0"_s) != nullptr; }, 120000));
    QQuickItem *userCard = card(*app, 0);
    QVERIFY(userCard);
    for (const QString &line : {u"cardTitle"_s, u"cardEmail"_s, u"cardPhone"_s}) {
        // The property is read, not the pixels: an elided line could look right while the item
        // still held megabytes of text.
        const QString text = AppWindow::findVisual(userCard, line)->property("text").toString();
        // The extra character is the ellipsis, U+2026, which the next check expects at the end of
        // every clipped text.
        QVERIFY2(text.size() <= DisplayText::kMaxShownChars + 1, qPrintable(line + u" holds %1"_s.arg(text.size())));
        QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(line));
    }
    QVERIFY(AppWindow::findVisual(userCard, u"cardTitle"_s)->property("text").toString().startsWith(u"Kim Min "_s));
    // The initials still come from the first and the last word.
    QCOMPARE(AppWindow::findVisual(userCard, u"avatarInitials"_s)->property("text").toString(), u"KJ"_s);
}

void TestUserScreens::headerShowsZeroAndSpinnerWhileLoading()
{
    // The delay keeps the answer away while the loading state is checked. openUsers() returns
    // before the list has arrived, so shortening the delay too far would let the answer overtake
    // the first checks.
    LoopbackServer::Answer slow;
    slow.body = page(kSita, 41, 6);
    slow.delay = 600ms;
    m_server->answer("GET", "/api/users", slow);
    auto app = openUsers();
    QVERIFY(app);
    // Checked at once, without polling, because this state lasts only until the answer comes.
    QCOMPARE(app->find(u"membersTotal"_s)->property("text").toString(), u"0 members total"_s);
    QVERIFY(app->find(u"listSpinner"_s)->isVisible());
    // 41 is the total from the pagination, not the number of rows: the answer holds a single user.
    QTRY_COMPARE(app->find(u"membersTotal"_s)->property("text").toString(), u"41 members total"_s);
    QVERIFY(!app->find(u"listSpinner"_s)->isVisible());
    QVERIFY(card(*app, 0));
}

void TestUserScreens::searchMatchingNobodyShowsTheEmptyState()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    // The first answer must have arrived before it is replaced below; otherwise the opening
    // request could receive the empty list.
    QVERIFY(card(*app, 0));
    // Replaces the scripted answer for the same path. The search is the next request and gets this
    // empty list.
    m_server->answerJson("GET", "/api/users", 200, page("", 0));
    // One search for the whole term, however slowly the keys come.
    const ScopedTimings typing([](Timings &t) { t.userSearchDebounce = kTypingDebounce; });
    app->type(app->find(u"userSearchField"_s), u"zz"_s);
    // Waits longer than the default 5 seconds, as the debounce was just lengthened for the typing.
    QTRY_VERIFY_WITH_TIMEOUT(app->find(u"emptyState"_s)->isVisible(), 10000);
    QCOMPARE(m_server->lastRequest().queryValue("search"), std::string("zz"));
    // Two requests in all: the opening one and a single search. A third would mean that the first
    // "z" was searched for on its own.
    QCOMPARE(requestsTo("GET", "/api/users"), size_t(2));
}

void TestUserScreens::chipsFetchTheirRole()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    // The opening request must be counted before the chip is clicked, so that the second one can
    // only come from the chip.
    QTRY_COMPARE(requestsTo("GET", "/api/users"), size_t(1));
    QVERIFY(app->find(u"chip_all"_s)->property("selected").toBool());
    app->click(app->find(u"chip_admin"_s));
    QTRY_COMPARE(requestsTo("GET", "/api/users"), size_t(2));
    QCOMPARE(m_server->lastRequest().queryValue("role"), std::string("admin"));
    QVERIFY(app->find(u"chip_admin"_s)->property("selected").toBool());
    // The chips exclude each other: choosing one must release the other.
    QVERIFY(!app->find(u"chip_all"_s)->property("selected").toBool());
    // The chip already selected loads page 1 again.
    app->click(app->find(u"chip_admin"_s));
    QTRY_COMPARE(requestsTo("GET", "/api/users"), size_t(3));
}

void TestUserScreens::nextPageKeepsTheRowsAndTheScrollPosition()
{
    // Answers are chosen by the query value, so each page has its own. Page 1 holds ids 1 to 8 of
    // 24.
    m_server->answerJsonWhen("GET", "/api/users", "page", "1", 200, usersPage(1, 8, 1, 3));
    // The delay leaves time to read the scroll position after page 2 was asked for and before its
    // rows arrive.
    LoopbackServer::Answer slow{.body = usersPage(9, 8, 2, 3), .delay = 300ms};
    m_server->answerWhen("GET", "/api/users", "page", "2", slow);
    auto app = openUsers();
    QVERIFY(app);
    // A window of known size that is too low for 8 cards. If they all fitted, there would be
    // nothing to scroll and the check for a position above 0 would fail.
    app->window->resize(800, 600);
    QQuickItem *list = app->find(u"userList"_s);
    QTRY_COMPARE(list->property("count").toInt(), 8);
    QVERIFY(card(*app, 0));
    auto *model = list->property("model").value<QAbstractItemModel *>();
    QVERIFY(model);
    // Installed after the first 8 rows are in, so a reset caused by the first load is not counted.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    // Scrolled near the end: page 2 is asked for; the view stays where the user left it.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE(requestsTo("GET", "/api/users"), size_t(2));
    // Read between the request and its answer. Reading it after the rows had been added would
    // compare the position with itself.
    const qreal scrolledTo = list->property("contentY").toReal();
    QVERIFY(scrolledTo > 0);
    // 8 rows kept and 8 appended. Had page 2 replaced page 1, the count would have stayed at 8.
    QTRY_COMPARE(list->property("count").toInt(), 16);
    QCOMPARE(list->property("contentY").toReal(), scrolledTo);
    // The rows already shown were kept: the new ones were appended, not the list replaced.
    QCOMPARE(resets.count(), 0);
}

void TestUserScreens::aReopenedScreenIsUnfiltered()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    QVERIFY(card(*app, 0));
    app->type(app->find(u"userSearchField"_s), u"zz"_s);
    // The filter must really be in use before the screen is left, or the test would prove nothing
    // about clearing it.
    QTRY_COMPARE(m_server->lastRequest().queryValue("search"), std::string("zz"));

    auto *navigator = app->window->findChild<AppNavigator *>();
    navigator->pop(app->currentPage());
    QTRY_COMPARE(app->currentPageName(), u"AdminDashboardPage"_s);
    QTRY_VERIFY(app->isSettled());
    // Taken once the dashboard has settled, so a late request of the closed screen is not mistaken
    // for one of the new screen.
    const size_t before = requestsTo("GET", "/api/users");
    navigator->push(u"UserManagementScreen"_s);
    QTRY_COMPARE(app->currentPageName(), u"UserManagementScreen"_s);
    // The new screen loads its list again and does so once.
    QTRY_COMPARE(requestsTo("GET", "/api/users"), before + 1);
    QCOMPARE(app->find(u"userSearchField"_s)->property("text").toString(), QString());
    // The parameter must be absent, which is stricter than being empty.
    QVERIFY(!m_server->lastRequest().query.contains("search"));
    // Field and view model are checked apart, since a cleared field could still hide an old term
    // in the model.
    QCOMPARE(app->currentPage()->property("viewModel").value<QObject *>()->property("search").toString(), QString());
}

void TestUserScreens::confirmationDialogs_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accept");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    // The path carries the id of kSita. Granting the role, in the next row, uses a fixed path
    // instead.
    QTest::newRow("delete") << u"menu_delete"_s << u"Delete User"_s
                            << u"Remove Sita Gurung permanently? This cannot be undone."_s << u"Delete"_s
                            << u"DELETE"_s << u"/api/users/3"_s;
    QTest::newRow("make admin") << u"menu_make_admin"_s << u"Make Admin"_s << u"Grant Admin role to Sita Gurung?"_s
                                << u"Make Admin"_s << u"POST"_s << u"/api/admin/grant"_s;
}

void TestUserScreens::confirmationDialogs()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, accept);
    QFETCH(QString, method);
    QFETCH(QString, path);
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    // Scripted although the first half of the test must not use it. If Cancel did send, the
    // request would be logged and counted like any other.
    m_server->answerJson(method.toStdString(), path.toStdString(), 200, R"({"success":true,"message":"Done"})");
    auto app = openUsers();
    QVERIFY(app);

    QQuickItem *item = openMenuEntry(*app, 0, entry);
    QVERIFY(item);
    app->click(item);
    // Found without polling, so the dialog has to exist as soon as the entry is clicked. The same
    // pointer is used again below, after Cancel: this dialog is hidden when closed, while the
    // sheets disappear from the object tree.
    QObject *dialog = app->findObject(u"confirmDialog"_s);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), title);
    QCOMPARE(app->find(u"confirmText"_s)->property("text").toString(), text);
    QCOMPARE(app->find(u"confirmAccept"_s)->property("text").toString(), accept);
    app->click(app->find(u"confirmCancel"_s));
    // Waits until the dialog is gone from view, not merely closing, so that it does not cover the
    // card menu needed next.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    waitRoundTrips(1); // time for a request that must not be sent
    QCOMPARE(requestsTo(method.toStdString(), path.toStdString()), size_t(0));

    // The menu entry is fetched anew, as the menu was closed by the first choice.
    item = openMenuEntry(*app, 0, entry);
    QVERIFY(item);
    app->click(item);
    QTRY_VERIFY(dialog->property("opened").toBool());
    app->click(app->find(u"confirmAccept"_s));
    QTRY_COMPARE(requestsTo(method.toStdString(), path.toStdString()), size_t(1));
    // The change is followed by a reload of page 1.
    QTRY_COMPARE(requestsTo("GET", "/api/users"), size_t(2));
}

void TestUserScreens::passwordSheetChecksLiveAndSendsOnce()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    LoopbackServer::Answer changed;
    changed.body = R"({"success":true,"message":"Password changed successfully"})";
    // The delay keeps the request pending long enough for the spinner to be seen and for the
    // second click to fall into the busy time.
    changed.delay = 150ms;
    m_server->answer("POST", "/api/admin/change-password", changed);
    auto app = openUsers();
    QVERIFY(app);
    QObject *sheetObject = openSheet(*app, u"menu_change_password"_s, u"userPasswordSheet"_s);
    QVERIFY(sheetObject);
    QQuickItem *panel = app->find(u"rulesPanel"_s);
    QQuickItem *newField = app->find(u"newPasswordField"_s);
    QQuickItem *confirmField = app->find(u"confirmPasswordField"_s);
    QQuickItem *button = app->find(u"changePasswordButton"_s);

    // The rules panel stays hidden until something is typed into the new password. Typing only
    // into the confirmation does not show it, and clearing the new password afterwards does not
    // hide it again.
    QVERIFY(!panel->isVisible());
    app->type(confirmField, u"x"_s);
    QVERIFY(!panel->isVisible());
    app->type(newField, u"a"_s);
    QVERIFY(panel->isVisible());
    app->clearField(newField);
    QVERIFY(panel->isVisible());

    // Both fields are empty now, so none of the rules can hold when the button is pressed.
    app->clearField(confirmField);
    // A press with failing rules sends nothing and keeps the sheet open.
    app->click(button);
    waitRoundTrips(3); // time for a request that must not be sent
    QCOMPARE(requestsTo("POST", "/api/admin/change-password"), size_t(0));
    QVERIFY(sheetObject->property("opened").toBool());

    // The blanks at both ends are deliberate: they must survive into the request, where a trimmed
    // password would differ from the one the user entered.
    const QString password = u" New#Pass9 "_s;
    // Sets the text on the inner input item, which the outer field exposes as "field".
    newField->property("field").value<QQuickItem *>()->setProperty("text", password);
    confirmField->property("field").value<QQuickItem *>()->setProperty("text", password);
    QObject *state = app->findObject(u"passwordState"_s);
    QVERIFY(state->property("allValid").toBool());
    for (const QString &rule : {u"rule_length"_s, u"rule_upper"_s, u"rule_lower"_s, u"rule_digit"_s,
                                u"rule_special"_s, u"rule_match"_s})
        QVERIFY2(app->find(rule)->property("met").toBool(), qPrintable(rule));

    // A double click sends once.
    app->click(button);
    app->click(button);
    QTRY_VERIFY(app->find(u"passwordSpinner"_s)->isVisible());
    QTRY_VERIFY(!app->findObject(u"userPasswordSheet"_s));
    // By now the sheet has closed, so the whole exchange is over and a second request would
    // already be in the log.
    QCOMPARE(requestsTo("POST", "/api/admin/change-password"), size_t(1));
    QString body;
    for (const auto &request : m_server->requests()) {
        if (request.path == "/api/admin/change-password")
            body = QString::fromStdString(request.body);
    }
    // Compared as exact text, which also fixes the order of the keys and the numeric type of the
    // id.
    QCOMPARE(body, u"{\"user_id\":3,\"new_password\":\" New#Pass9 \"}"_s);
    QCOMPARE(app->currentPageName(), u"UserManagementScreen"_s);
}

void TestUserScreens::passwordSheetDismissedBeforeSendingSendsNothing()
{
    // The wait before sending ends while the closed sheet is still sliding away.
    const ScopedTimings shortWait([](Timings &t) { t.passwordBeforeSend = 1ms; });
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    QObject *sheet = openSheet(*app, u"menu_change_password"_s, u"userPasswordSheet"_s);
    QVERIFY(sheet);
    app->find(u"newPasswordField"_s)->property("field").value<QQuickItem *>()->setProperty("text", u"New#Pass9"_s);
    app->find(u"confirmPasswordField"_s)->property("field").value<QQuickItem *>()->setProperty("text", u"New#Pass9"_s);
    // Closed as the change starts, before its wait has begun, however slow the machine.
    QVERIFY(connect(app->findObject(u"passwordState"_s), SIGNAL(focusReleaseRequested()), sheet, SLOT(close())));
    // The click starts the change, which asks for the focus to be released; the connection above
    // turns that signal into closing the sheet.
    app->click(app->find(u"changePasswordButton"_s));
    // Checked without polling: the signal and the close must both happen within the click, before
    // the wait for sending can end.
    QVERIFY(!sheet->property("opened").toBool());
    QTRY_VERIFY(!app->findObject(u"userPasswordSheet"_s));
    // The test would pass for the wrong reason if it counted before the wait had run out, so it
    // lets that pass first.
    waitPast(Timings::current().passwordBeforeSend, 2); // time for a request that must not be sent
    QCOMPARE(requestsTo("POST", "/api/admin/change-password"), size_t(0));
    QCOMPARE(app->currentPageName(), u"UserManagementScreen"_s);
}

void TestUserScreens::addSheetSendsTheNewUser()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Registration successful."})");
    auto app = openUsers();
    QVERIFY(app);
    QVERIFY(openSheet(*app, QString(), u"userFormSheet"_s));
    // The same sheet serves adding and editing. The title, the camera badge and the password field
    // tell the modes apart; the counterpart is editSheetOffersNoPhotoNorPassword().
    QCOMPARE(app->find(u"sheetTitle"_s)->property("text").toString(), u"Add New User"_s);
    QVERIFY(app->find(u"cameraBadge"_s)->isVisible());
    QVERIFY(app->find(u"passwordField"_s)->isVisible());
    QVERIFY(app->find(u"photoButton"_s)->property("enabled").toBool());

    // What the file dialog hands over: the photo shows in the circle at once.
    QTemporaryDir files;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(files.filePath(u"me.png"_s)));
    QObject *state = app->findObject(u"formState"_s);
    // Starts as false, so a call that fails to reach the method is caught by the check below.
    bool taken = false;
    QMetaObject::invokeMethod(state, "pickPhoto", Q_RETURN_ARG(bool, taken),
                              Q_ARG(QUrl, QUrl::fromLocalFile(files.filePath(u"me.png"_s))));
    QVERIFY(taken);
    // The state works on its own copy, a JPEG even though a PNG was picked. The path is remembered
    // here because the state is gone once the sheet has closed.
    const QString copy = state->property("photoUrl").toUrl().toLocalFile();
    QVERIFY(copy.endsWith(u".jpg"_s));
    QTRY_VERIFY(app->find(u"photoImage"_s)->isVisible());

    // The name has blanks at both ends that must not be sent: the first part is expected to be
    // "Mina Park".
    submitNewUser(*app, {u" Mina Park "_s, u"mina@ovik.test"_s, u"0101112222"_s, u"Pa55word!"_s});
    // A failed check inside the helper ends only the helper. Without this the test would go on and
    // read parts of a form that was perhaps never sent.
    if (QTest::currentTestFailed())
        return;
    const LoopbackServer::Request form = lastRequestTo("/api/auth/register");
    QCOMPARE(form.parts.size(), size_t(5));
    QCOMPARE(form.parts.at(0).content, std::string("Mina Park"));
    QCOMPARE(form.parts.at(3).content, std::string("Pa55word!"));
    QCOMPARE(form.parts.at(4).name, std::string("profile_image"));
    QCOMPARE(requestsTo("GET", "/api/users"), size_t(2));
    // The copy must not be left on disk once the user has been added.
    QVERIFY(!QFile::exists(copy));
}

void TestUserScreens::aRefusedAddKeepsTheSheetAndItsValues_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("banner");
    // Both rows expect the backend's own message in the banner, for a refusal (422) as well as for
    // a failure (500).
    QTest::newRow("refused by the backend")
        << 422 << u"{\"success\":false,\"message\":\"The email has already been taken.\"}"_s
        << u"The email has already been taken."_s;
    QTest::newRow("a server failure") << 500 << u"{\"success\":false,\"message\":\"Server Error\"}"_s
                                      << u"Server Error"_s;
}

// The refusal is said over the screen; the sheet stays with every typed value and the photo,
// and the corrected form can be sent again.
void TestUserScreens::aRefusedAddKeepsTheSheetAndItsValues()
{
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(QString, banner);
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    m_server->answerJson("POST", "/api/auth/register", status, answer.toStdString());
    auto app = openUsers();
    QVERIFY(app);
    QObject *sheet = openSheet(*app, QString(), u"userFormSheet"_s);
    QVERIFY(sheet);
    QTemporaryDir files;
    QObject *state = app->findObject(u"formState"_s);
    // Raises the picker's signal directly, so no file dialog is involved. The argument is a list
    // of URLs wrapped in a variant, because the signal takes a generic value.
    QMetaObject::invokeMethod(app->findObject(u"photoPicker"_s), "chosen",
                              Q_ARG(QVariant, QVariant(QVariantList{savedPicture(files, u"hana.png"_s)})));
    // The URL of the state's copy, kept so that the same file can be looked for after the refusal.
    const QUrl photo = state->property("photoUrl").toUrl();
    QVERIFY(QFile::exists(photo.toLocalFile()));
    const QStringList fields{u"nameField"_s, u"emailField"_s, u"phoneField"_s, u"passwordField"_s};
    const QStringList typed{u"Hana Lee"_s, u"hana@ovik.test"_s, u"0105556666"_s, u"Pa55word!"_s};
    for (qsizetype i = 0; i < fields.size(); ++i)
        app->type(app->find(fields.at(i)), typed.at(i));
    app->click(app->find(u"submitButton"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/auth/register"), size_t(1));
    QTRY_VERIFY2(app->bannerTexts().contains(banner), qPrintable(app->bannerTexts().join(u" | "_s)));
    // The banner may appear before the form is ready again. Only when it has stopped submitting
    // can it be sent once more.
    QTRY_VERIFY(!state->property("isSubmitting").toBool());
    waitPast(Timings::current().userFormClose, 3); // time for a close that must not come
    QVERIFY(app->findObject(u"userFormSheet"_s));
    // Existing is not enough, since a sheet on its way out still exists for a while.
    QVERIFY(sheet->property("opened").toBool());
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(app->find(fields.at(i))->property("text").toString(), typed.at(i));
    // Same URL and file still there: the second attempt can send the photo without its being
    // picked again.
    QCOMPARE(state->property("photoUrl").toUrl(), photo);
    QVERIFY(QFile::exists(photo.toLocalFile()));
    QVERIFY(app->find(u"photoImage"_s)->isVisible());

    // Sent again, with its photo, and once accepted the sheet goes.
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Registration successful."})");
    // Nothing is typed again. The form read at the end of the test therefore consists of the
    // values kept from the first attempt.
    app->click(app->find(u"submitButton"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/auth/register"), size_t(2));
    QTRY_VERIFY(!app->findObject(u"userFormSheet"_s));
    QCOMPARE(sentRegistration(), (QStringList{u"Hana Lee"_s, u"hana@ovik.test"_s, u"0105556666"_s, u"Pa55word!"_s,
                                              u"profile_image"_s}));
}

void TestUserScreens::passwordFieldsStayWhereTheyAreWhenTheRulesShow()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    QObject *sheet = openSheet(*app, u"menu_change_password"_s, u"userPasswordSheet"_s);
    QVERIFY(sheet);
    QQuickItem *confirm = app->find(u"confirmPasswordField"_s);
    QQuickItem *newField = app->find(u"newPasswordField"_s);
    // The sheet slides in, so positions taken before it rests would differ from later ones even if
    // the layout never changed.
    QVERIFY(AppWindow::waitUntilAtRest(confirm));
    const QPointF confirmAt = confirm->mapToScene(QPointF(0, 0));
    const QPointF newAt = newField->mapToScene(QPointF(0, 0));
    app->type(newField, u"a"_s);
    QQuickItem *panel = app->find(u"rulesPanel"_s);
    QTRY_VERIFY(panel->isVisible());
    waitRoundTrips(1); // time for the layout
    // Compares scene positions, which would also reveal a move of the whole sheet and not only a
    // shift within it.
    QCOMPARE(confirm->mapToScene(QPointF(0, 0)), confirmAt);
    QCOMPARE(newField->mapToScene(QPointF(0, 0)), newAt);
    // A click aimed at "Confirm Password" before the panel showed lands there.
    QQuickItem *confirmInput = AppWindow::findVisual(confirm, u"input"_s);
    // Aims at the position measured before the panel appeared. The label is above the input, so
    // the height is counted from the bottom: the field's full height less half the input's height
    // is the middle of the input.
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier,
                      (confirmAt + QPointF(confirm->width() / 2, confirm->height() - confirmInput->height() / 2)).toPoint());
    QTRY_VERIFY(confirmInput->hasActiveFocus());
    // The panel is shown whole.
    const QRectF shown = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    // The panel may need more room, but it must not run past the lower edge of the window.
    QVERIFY(shown.bottom() <= app->window->height());
}

void TestUserScreens::aRefusedPasswordKeepsTheSheet()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    m_server->answerJson("POST", "/api/admin/change-password", 422,
                         R"({"success":false,"message":"The new password has been used before."})");
    auto app = openUsers();
    QVERIFY(app);
    QObject *sheet = openSheet(*app, u"menu_change_password"_s, u"userPasswordSheet"_s);
    QVERIFY(sheet);
    app->type(app->find(u"newPasswordField"_s), u"New#Pass9"_s);
    app->type(app->find(u"confirmPasswordField"_s), u"New#Pass9"_s);
    app->click(app->find(u"changePasswordButton"_s));
    QTRY_VERIFY(app->bannerTexts().contains(u"The new password has been used before."_s));
    // The sheet can be sent again only when the state is no longer busy, so this comes before the
    // second click.
    QTRY_VERIFY(!app->findObject(u"passwordState"_s)->property("busy").toBool());
    waitPast(Timings::current().passwordClose, 3); // time for a close that must not come
    QVERIFY(app->findObject(u"userPasswordSheet"_s));
    QVERIFY(sheet->property("opened").toBool());
    // The typed passwords must survive the refusal, as the second attempt below sends them without
    // retyping.
    QCOMPARE(app->find(u"newPasswordField"_s)->property("text").toString(), u"New#Pass9"_s);
    QCOMPARE(app->find(u"confirmPasswordField"_s)->property("text").toString(), u"New#Pass9"_s);

    // Sent again once corrected.
    m_server->answerJson("POST", "/api/admin/change-password", 200, R"({"success":true,"message":"Password changed"})");
    app->click(app->find(u"changePasswordButton"_s));
    QTRY_COMPARE(requestsTo("POST", "/api/admin/change-password"), size_t(2));
    QTRY_VERIFY(!app->findObject(u"userPasswordSheet"_s));
}

void TestUserScreens::editSheetOffersNoPhotoNorPassword()
{
    m_server->answerJson("GET", "/api/users", 200,
                         page(R"({"id":3,"full_name":"Sita Gurung","email":"sita@ovik.test","phone":"0103456789",
                                  "image":"avatars/sita.png","role":"user"})",
                              1));
    // The path holds the id from the scripted record, and the method is PUT, where adding uses
    // POST on another path.
    m_server->answerJson("PUT", "/api/users/3", 200, R"({"success":true,"message":"User updated successfully"})");
    auto app = openUsers();
    QVERIFY(app);
    QVERIFY(openSheet(*app, u"menu_edit"_s, u"userFormSheet"_s));
    QCOMPARE(app->find(u"sheetTitle"_s)->property("text").toString(), u"Edit User"_s);
    QVERIFY(!app->find(u"passwordField"_s)->isVisible());
    QVERIFY(!app->find(u"cameraBadge"_s)->isVisible());
    QObject *state = app->findObject(u"formState"_s);
    QVERIFY(!app->find(u"photoButton"_s)->property("enabled").toBool());
    // An existing photo is shown from the server, with its relative path resolved as on the cards.
    QCOMPARE(state->property("photoUrl").toUrl(), QUrl(m_server->origin() + u"/api/res/avatars/sita.png"_s));
    QQuickItem *email = app->find(u"emailField"_s);
    // The address cannot be edited, so the inner input is disabled, yet it is filled in and still
    // sent with the change.
    QVERIFY(!email->property("field").value<QQuickItem *>()->isEnabled());
    QCOMPARE(email->property("text").toString(), u"sita@ovik.test"_s);

    // The field is prefilled with the present name, which has to go before the new one is typed.
    app->clearField(app->find(u"nameField"_s));
    app->type(app->find(u"nameField"_s), u"Sita G."_s);
    app->click(app->find(u"submitButton"_s));
    QTRY_COMPARE(requestsTo("PUT", "/api/users/3"), size_t(1));
    QTRY_VERIFY(!app->findObject(u"userFormSheet"_s));
    QString body;
    for (const auto &request : m_server->requests()) {
        if (request.path == "/api/users/3")
            body = QString::fromStdString(request.body);
    }
    // All three values are sent, also the untouched phone and e-mail. No password and no photo are
    // part of an edit.
    QCOMPARE(body, u"{\"full_name\":\"Sita G.\",\"phone\":\"0103456789\",\"email\":\"sita@ovik.test\"}"_s);
}

void TestUserScreens::blankRequiredValuesDoNothingAndAClosedSheetTakesItsPhoto()
{
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    QObject *sheet = openSheet(*app, QString(), u"userFormSheet"_s);
    QVERIFY(sheet);
    // The first attempt has a blank name and is otherwise complete, so only the name can be what
    // stops it.
    app->type(app->find(u"nameField"_s), u"   "_s);
    app->type(app->find(u"emailField"_s), u"mina@ovik.test"_s);
    app->type(app->find(u"phoneField"_s), u"0101112222"_s);
    app->type(app->find(u"passwordField"_s), u"Pa55word!"_s);
    app->click(app->find(u"submitButton"_s));
    app->clearField(app->find(u"nameField"_s));
    // Now the name is good and the password is blank, again with just one thing wrong.
    app->type(app->find(u"nameField"_s), u"Mina"_s);
    app->clearField(app->find(u"passwordField"_s));
    app->type(app->find(u"passwordField"_s), u"   "_s);
    app->click(app->find(u"submitButton"_s));
    // One wait serves both attempts, since neither may have sent anything.
    waitRoundTrips(3); // time for a request that must not be sent
    QCOMPARE(requestsTo("POST", "/api/auth/register"), size_t(0));
    QVERIFY(sheet->property("opened").toBool());
    QObject *state = app->findObject(u"formState"_s);
    QVERIFY(!state->property("isSubmitting").toBool());

    // A photo picked for a sheet that is then closed goes with it.
    QTemporaryDir files;
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(files.filePath(u"p.png"_s)));
    QMetaObject::invokeMethod(state, "pickPhoto", Q_ARG(QUrl, QUrl::fromLocalFile(files.filePath(u"p.png"_s))));
    // Taken from the state before the sheet closes, because the path cannot be asked for
    // afterwards.
    const QString copy = state->property("photoUrl").toUrl().toLocalFile();
    QVERIFY(QFile::exists(copy));
    QMetaObject::invokeMethod(sheet, "close");
    QTRY_VERIFY(!app->findObject(u"userFormSheet"_s));
    QVERIFY(!QFile::exists(copy));
}

void TestUserScreens::keyboardAloneAddsAUserWithAPhoto()
{
    using namespace KeyboardWalk;
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Registration successful."})");
    auto app = openUsers();
    QVERIFY(app);
    QVERIFY(card(*app, 0));
    QQuickItem *addButton = app->find(u"addUserButton"_s);
    // The focus is brought to the button by Tab alone; a click would also pass if the button could
    // not be reached by keys.
    QVERIFY(tabTo(*app, addButton));
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *sheet = nullptr;
    QTRY_VERIFY((sheet = app->findObject(u"userFormSheet"_s)) && sheet->property("opened").toBool());

    // The sheet opens on its first field; Return goes from field to field.
    QQuickItem *name = fieldOf(app->find(u"nameField"_s));
    // Polled, because the focus is set while the sheet opens. The later steps check at once, as
    // Return moves the focus while the key is handled.
    QTRY_VERIFY(hasFocus(*app, name));
    typeThenReturn(*app, u"Mina Park"_s);
    QVERIFY(hasFocus(*app, fieldOf(app->find(u"emailField"_s))));
    typeThenReturn(*app, u"mina@ovik.test"_s);
    QVERIFY(hasFocus(*app, fieldOf(app->find(u"phoneField"_s))));
    typeThenReturn(*app, u"0101112222"_s);
    QQuickItem *password = fieldOf(app->find(u"passwordField"_s));
    QVERIFY(hasFocus(*app, password));
    // Typed without Return, which in this last field would send the form before the photo is
    // chosen. The count of 0 confirms that nothing has gone out yet.
    typeKeys(*app, u"Pa55word!"_s);
    QCOMPARE(requestsTo("POST", "/api/auth/register"), size_t(0));

    // The eye button is reached by Tab and shows the password by Space.
    QQuickItem *eye = AppWindow::findVisual(app->find(u"passwordField"_s), u"revealButton"_s);
    // One Tab only: the eye button must come directly after the password field.
    QTest::keyClick(app->window, Qt::Key_Tab);
    QVERIFY(hasFocus(*app, eye));
    QTest::keyClick(app->window, Qt::Key_Space);
    QCOMPARE(password->property("echoMode").toInt(), 0); // TextInput.Normal

    // The photo circle is reached by Tab and opens the picker by Return.
    QQuickItem *photoButton = app->find(u"photoButton"_s);
    QVERIFY(tabTo(*app, photoButton, 12));
    // Half the width as radius makes the focus frame a circle that fits the round photo button.
    QCOMPARE(photoButton->property("focusRadius").toReal(), photoButton->width() / 2);
    QObject *picker = app->findObject(u"photoPicker"_s);
    QTest::keyClick(app->window, Qt::Key_Return);
    // The picture is picked in the dialog by keys.
    QTemporaryDir files;
    // An empty URL from a failed save would make the picking below fail.
    const QUrl picked = savedPicture(files, u"mina.png"_s);
    QVERIFY(AppWindow::pickFile(picker, picked.toLocalFile()));
    QTRY_VERIFY(app->find(u"photoImage"_s)->isVisible());

    // Back to the password by keys, and Return there sends the form.
    QVERIFY(tabTo(*app, password, 12));
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(requestsTo("POST", "/api/auth/register"), size_t(1));
    QTRY_VERIFY(!app->findObject(u"userFormSheet"_s));
    QCOMPARE(sentRegistration(), (QStringList{u"Mina Park"_s, u"mina@ovik.test"_s, u"0101112222"_s, u"Pa55word!"_s,
                                              u"profile_image"_s}));
    // The part name alone would also be there for an empty file, so the content is checked as
    // well.
    QVERIFY(!lastRequestTo("/api/auth/register").parts.at(4).content.empty());
}

void TestUserScreens::passwordSheetIsAnsweredByKeys()
{
    using namespace KeyboardWalk;
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    m_server->answerJson("POST", "/api/admin/change-password", 200, R"({"success":true,"message":"Password changed"})");
    auto app = openUsers();
    QVERIFY(app);
    QVERIFY(openSheet(*app, u"menu_change_password"_s, u"userPasswordSheet"_s));
    QQuickItem *newField = fieldOf(app->find(u"newPasswordField"_s));
    QTRY_VERIFY(hasFocus(*app, newField));
    // Return in the first field moves on to the confirmation, and Return in the confirmation
    // sends, so the button is never needed.
    typeThenReturn(*app, u"New#Pass9"_s);
    QVERIFY(hasFocus(*app, fieldOf(app->find(u"confirmPasswordField"_s))));
    typeThenReturn(*app, u"New#Pass9"_s);
    QTRY_COMPARE(requestsTo("POST", "/api/admin/change-password"), size_t(1));
    QTRY_VERIFY(!app->findObject(u"userPasswordSheet"_s));
}

void TestUserScreens::aDoubleClickSendsOnce_data()
{
    // Zero-based row in the list of kSita and kAdminLee. Only the "remove admin" row needs card 1,
    // as card 0 has no such entry visible.
    QTest::addColumn<int>("cardIndex");
    QTest::addColumn<QString>("entry");   // the card's menu entry, none for "Add User"
    QTest::addColumn<QString>("layer");   // the dialog or sheet it opens
    QTest::addColumn<QString>("button");  // its sending button
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("delete") << 0 << u"menu_delete"_s << u"confirmDialog"_s << u"confirmAccept"_s << u"DELETE"_s
                            << u"/api/users/3"_s;
    QTest::newRow("make admin") << 0 << u"menu_make_admin"_s << u"confirmDialog"_s << u"confirmAccept"_s << u"POST"_s
                                << u"/api/admin/grant"_s;
    QTest::newRow("remove admin") << 1 << u"menu_remove_admin"_s << u"confirmDialog"_s << u"confirmAccept"_s
                                  << u"POST"_s << u"/api/admin/revoke"_s;
    QTest::newRow("add") << 0 << QString() << u"userFormSheet"_s << u"submitButton"_s << u"POST"_s
                         << u"/api/auth/register"_s;
    QTest::newRow("edit") << 0 << u"menu_edit"_s << u"userFormSheet"_s << u"submitButton"_s << u"PUT"_s
                          << u"/api/users/3"_s;
    QTest::newRow("change password") << 0 << u"menu_change_password"_s << u"userPasswordSheet"_s
                                     << u"changePasswordButton"_s << u"POST"_s << u"/api/admin/change-password"_s;
}

// Two clicks as fast as a person's double click on the button that sends: one request, also
// when the answer is quick and the layer is on its way out when the second click comes.
void TestUserScreens::aDoubleClickSendsOnce()
{
    QFETCH(int, cardIndex);
    QFETCH(QString, entry);
    QFETCH(QString, layer);
    QFETCH(QString, button);
    QFETCH(QString, method);
    QFETCH(QString, path);
    m_server->answerJson("GET", "/api/users", 200, page(kSita + "," + kAdminLee, 2));
    // Answers without delay, so the layer may already be closing when the second click arrives.
    m_server->answerJson(method.toStdString(), path.toStdString(), 200, R"({"success":true,"message":"Done"})");
    auto app = openUsers();
    QVERIFY(app);
    // Waiting for the second card makes sure that the whole list is there before either card is
    // used.
    QVERIFY(card(*app, 1));
    QObject *opened = openLayer(*app, cardIndex, entry, layer);
    QVERIFY(opened);
    // The confirmation dialog has nothing to fill in. The edit form needs nothing either: it opens
    // with the user's present values, which are valid to send.
    if (layer != u"confirmDialog") {
        if (entry.isEmpty()) {
            const QStringList fields{u"nameField"_s, u"emailField"_s, u"phoneField"_s, u"passwordField"_s};
            const QStringList typed{u"Mina Park"_s, u"mina@ovik.test"_s, u"0101112222"_s, u"Pa55word!"_s};
            for (qsizetype i = 0; i < fields.size(); ++i)
                app->type(app->find(fields.at(i)), typed.at(i));
        } else if (layer == u"userPasswordSheet") {
            app->type(app->find(u"newPasswordField"_s), u"New#Pass9"_s);
            app->type(app->find(u"confirmPasswordField"_s), u"New#Pass9"_s);
        }
    }
    QQuickItem *send = app->find(button);
    QVERIFY(send);
    // The click goes to fixed window coordinates, so the button must have stopped moving before
    // they are worked out.
    QVERIFY(AppWindow::waitUntilAtRest(send));
    const QPoint centre = send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint();
    // Sent to the window and not to the button, so the second click hits whatever lies at that
    // point by then, as a real one would.
    QTest::mouseDClick(app->window, Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_COMPARE(requestsTo(method.toStdString(), path.toStdString()), size_t(1));
    // Covers both ways of closing: a sheet is destroyed, while the dialog stays in the tree and
    // merely turns invisible.
    QTRY_VERIFY(!app->findObject(layer) || !app->findObject(layer)->property("visible").toBool());
    waitRoundTrips(3); // time for a second request that must not be sent
    // The same count once more after the wait. The first check only shows that one request came,
    // this one that no other followed.
    QCOMPARE(requestsTo(method.toStdString(), path.toStdString()), size_t(1));
}

void TestUserScreens::nothingBeneathAnOpenLayerReacts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("layer");
    QTest::newRow("add sheet") << QString() << u"userFormSheet"_s;
    QTest::newRow("edit sheet") << u"menu_edit"_s << u"userFormSheet"_s;
    QTest::newRow("password sheet") << u"menu_change_password"_s << u"userPasswordSheet"_s;
    QTest::newRow("delete dialog") << u"menu_delete"_s << u"confirmDialog"_s;
}

// A tap on a chip beneath an open sheet or dialog, and keys pressed while it is open, reach
// nothing beneath it: no list is loaded, the page stays, the focus stays in the layer.
void TestUserScreens::nothingBeneathAnOpenLayerReacts()
{
    using namespace KeyboardWalk;
    QFETCH(QString, entry);
    QFETCH(QString, layer);
    m_server->answerJson("GET", "/api/users", 200, page(kSita, 1));
    auto app = openUsers();
    QVERIFY(app);
    QVERIFY(card(*app, 0));
    QQuickItem *chip = app->find(u"chip_admin"_s);
    // Worked out before the layer opens, while the chip is known to be in view. The tap below uses
    // the same point, now covered.
    const QPoint chipCentre = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint();
    QObject *opened = openLayer(*app, 0, entry, layer);
    QVERIFY(opened);
    // Counts requests of every kind and path, taken after the layer has opened, so anything sent
    // from here on shows up.
    const size_t before = m_server->requestCount();

    // Comes before the tap, which may close the layer and would leave nothing to keep the focus
    // inside.
    QVERIFY(keysStayInside(*app, opened, 14));
    // A tap outside the layer may close it, but reaches nothing beneath.
    QTest::mouseClick(app->window, Qt::LeftButton, Qt::NoModifier, chipCentre);
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(m_server->requestCount(), before);
    // The request count alone would miss a chip that was selected but had not loaded anything yet.
    QVERIFY(!chip->property("selected").toBool());
    QCOMPARE(app->currentPageName(), u"UserManagementScreen"_s);

    // Escape closes a layer still open, and the focus is back on the page.
    if (app->findObject(layer) && app->findObject(layer)->property("opened").toBool())
        QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!app->findObject(layer) || !app->findObject(layer)->property("visible").toBool());
    QCOMPARE(app->currentPageName(), u"UserManagementScreen"_s);
    // The focus must land on some item of the page. With no focused item, keyboard users could not
    // go on from where they were.
    QTRY_VERIFY(app->window->activeFocusItem() && app->currentPage()->isAncestorOf(app->window->activeFocusItem()));
}

void TestUserScreens::cardMenuOpensBesideItsCardFromTheKeyboard()
{
    using namespace KeyboardWalk;
    m_server->answerJson("GET", "/api/users", 200, page(kSita + "," + kAdminLee, 2));
    auto app = openUsers();
    QVERIFY(app);
    QQuickItem *first = card(*app, 0);
    // Card 1 is needed too, both as the resting place of the pointer and for its own menu later.
    QVERIFY(first && card(*app, 1));
    QQuickItem *button = AppWindow::findVisual(first, u"cardMenuButton"_s);
    // The pointer rests away from the card, over the next one.
    QTest::mouseMove(app->window, card(*app, 1)->mapToScene(QPointF(10, 10)).toPoint());
    QVERIFY(tabTo(*app, button));
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *menu = nullptr;
    QTRY_VERIFY((menu = first->findChild<QObject *>(u"cardMenu"_s)) && menu->property("opened").toBool());
    // The content item lies inside the padding of the popup. Its parent is the item that spans the
    // whole menu, so that one is measured.
    auto *menuItem = menu->property("contentItem").value<QQuickItem *>()->parentItem();
    QVERIFY(menuItem);
    const QRectF shown = menuItem->mapRectToScene(QRectF(0, 0, menuItem->width(), menuItem->height()));
    // Both rectangles are in scene coordinates and can be compared directly. The top of the menu
    // may lie from the top of the button to 8 pixels below its lower edge.
    const QRectF opener = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    // Under its own button, right-aligned, inside the window; the first entry highlighted.
    QVERIFY2(shown.top() >= opener.top() && shown.top() <= opener.bottom() + 8,
             qPrintable(u"menu at %1, button %2..%3"_s.arg(shown.top()).arg(opener.top()).arg(opener.bottom())));
    QVERIFY(shown.right() <= app->window->width());
    QVERIFY(shown.left() >= 0);
    QTRY_COMPARE(menu->property("currentIndex").toInt(), 0);
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
    // Closing the menu must give the focus back to its button, from where the walk to the next
    // card's button goes on.
    QTRY_VERIFY(hasFocus(*app, button));

    // An administrator's menu hides "Make Admin": the highlight is on "Remove Admin".
    QQuickItem *adminButton = AppWindow::findVisual(card(*app, 1), u"cardMenuButton"_s);
    QVERIFY(tabTo(*app, adminButton));
    QTest::keyClick(app->window, Qt::Key_Return);
    QObject *adminMenu = nullptr;
    QTRY_VERIFY((adminMenu = card(*app, 1)->findChild<QObject *>(u"cardMenu"_s)) && adminMenu->property("opened").toBool());
    // Index 1 although it is the first visible entry: the hidden "Make Admin" keeps index 0, and
    // the highlight has to skip it.
    QTRY_COMPARE(adminMenu->property("currentIndex").toInt(), 1);
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated
// meta-object code has to be included after it; without that the slots would not link.
OVIK_TEST_MAIN(TestUserScreens)
#include "tst_user_screens.moc"
