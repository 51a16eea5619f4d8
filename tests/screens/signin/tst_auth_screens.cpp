/*
 * Runs the whole application window against a local HTTP server and drives login and registration
 * by mouse and keyboard. Each test starts in openGuestHome(), where the refused session check
 * leads to the guest home, and goes on through openLogin() or openRegistration(), so the page
 * stack grows from home to login to registration. Tests then compare what the pages show with what
 * the server received. The session check is the first request of every test, which is why the
 * request counts start from one. Delayed answers hold a request open while a test looks at the
 * busy state or leaves the page.
 */
#include "app_window.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "quiet_wait.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The text field inside one of the forms' rows.
QQuickItem *textFieldOf(const AppWindow &app, const QString &rowName)
{
    // The row wraps the real input and exposes it as "field"; focus and typed text belong to that
    // inner item. The row must exist, since its property is read at once.
    return app.find(rowName)->property("field").value<QQuickItem *>();
}

// Whether the whole item lies within the window's height, not scrolled off either edge.
bool isInWindow(const AppWindow &app, const QQuickItem *item)
{
    // Scene coordinates start at the window's top left corner, so the box can be compared with 0
    // and the window's height. Sideways position is not looked at.
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.top() >= 0 && box.bottom() <= app.window->height();
}

} // namespace

// The login and registration pages, driven as a user would from the guest home.
class TestAuthScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loginChecksFieldsOnSubmit_data();
    void loginChecksFieldsOnSubmit();
    void loginIsBusyThenOpensTheRolesHome_data();
    void loginIsBusyThenOpensTheRolesHome();
    void eyeButtonShowsAndHidesThePassword();
    void forgotPasswordOpensItsPage();
    void loginByKeyboardAlone();
    void loginLeftByTheBackKeySignsNobodyIn();
    void loginHoldsNoCaretWhileItSends();

    void registrationShowsEveryFieldsMessage_data();
    void registrationShowsEveryFieldsMessage();
    void passwordHintsStayOnceShown();
    void phoneTakesAtMostTenCharacters();
    void photoSheetOffersRemoveOnlyWithAPhoto();
    void registrationSendsTheFormThenReturnsToLogin();
    void registrationByKeyboardAlone();
    void focusedFieldStaysInViewAsTheViewChanges();
    void photoCircleAndCameraByKeyboard();
    void registrationLeftWhileSendingBlocksNoOtherPage();

private:
    std::unique_ptr<AppWindow> openGuestHome();
    QQuickItem *openLogin(AppWindow &app);
    QQuickItem *openRegistration(AppWindow &app);
    void fillRegistration(AppWindow &app);

    // Declared before the environment, so that even without cleanup() the environment would be
    // destroyed first.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestAuthScreens::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // No splash time, and only a short pause after registration, keep the tests quick. The
    // environment needs the server's origin, so the server comes first.
    m_env.emplace(m_server->origin(), Timings{.splash = 0ms, .afterRegistration = 50ms});
    QVERIFY(m_env->isReady());
    // A refused session check means nobody is signed in, so the application opens on the guest
    // home.
    m_server->answerJson("GET", "/api/auth/me", 401, R"({"success":false,"message":"Unauthenticated"})");
}

void TestAuthScreens::cleanup()
{
    m_env.reset();
    m_server.reset();
}

// Starts the application and waits until the guest home is there and at rest. It returns null on
// failure, because QVERIFY can only leave a function that returns void; callers check the pointer
// themselves.
std::unique_ptr<AppWindow> TestAuthScreens::openGuestHome()
{
    auto app = std::make_unique<AppWindow>();
    if (!app->isReady())
        return {};
    if (!QTest::qWaitFor([&] { return app->currentPageName() == u"HomePage"_s && app->isSettled(); }, kSlowStepBoundMs))
        return {};
    return app;
}

// Goes from the guest home to the login page by tapping its tile. Expects the guest home on top,
// and returns null if the tile is missing or a wait runs out.
QQuickItem *TestAuthScreens::openLogin(AppWindow &app)
{
    QQuickItem *tile = app.find(u"tile_login"_s);
    if (!tile)
        return nullptr;
    // Let the tiles finish rising before tapping one.
    if (!AppWindow::waitUntilAtRest(tile))
        return nullptr;
    app.click(tile);
    if (!QTest::qWaitFor([&] { return app.currentPageName() == u"LoginPage"_s && app.isSettled(); }, kSlowStepBoundMs))
        return nullptr;
    return app.currentPage();
}

// Reaches registration through the login page, which stays beneath it: the stack is then home,
// login, registration, a depth of 3.
QQuickItem *TestAuthScreens::openRegistration(AppWindow &app)
{
    if (!openLogin(app))
        return nullptr;
    app.click(app.find(u"registerLink"_s));
    if (!QTest::qWaitFor([&] { return app.currentPageName() == u"RegisterPage"_s && app.isSettled(); }, kSlowStepBoundMs))
        return nullptr;
    return app.currentPage();
}

// Types a set of values that passes the checks, the same as the "all valid" row of the
// registration data.
void TestAuthScreens::fillRegistration(AppWindow &app)
{
    app.type(app.find(u"fullNameField"_s), u"Ann Lee"_s);
    app.type(app.find(u"emailField"_s), u"ann@mail.com"_s);
    app.type(app.find(u"phoneField"_s), u"0123456789"_s);
    app.type(app.find(u"passwordField"_s), u"abcd123!"_s);
    app.type(app.find(u"confirmField"_s), u"abcd123!"_s);
}

void TestAuthScreens::loginChecksFieldsOnSubmit_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");
    QTest::newRow("nothing typed") << "" << "" << "Please enter your email" << "Please enter your password";
    // The two fields are checked apart from each other: a bad e-mail leaves a filled password
    // without a message.
    QTest::newRow("no @ in the e-mail") << "ann.example.com" << "pw" << "Enter a valid email" << "";
    QTest::newRow("no password") << "ann@example.com" << "" << "" << "Please enter your password";
}

void TestAuthScreens::loginChecksFieldsOnSubmit()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);

    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    QQuickItem *emailField = app->find(u"emailField"_s);
    QQuickItem *passwordField = app->find(u"passwordField"_s);
    app->type(emailField, email);
    app->type(passwordField, password);
    // Nothing is checked while typing.
    QCOMPARE(AppWindow::errorOf(emailField), QString());
    app->click(app->find(u"signInButton"_s));
    // In the "no password" row the expected e-mail message is empty, so this wait ends at once and
    // the password message must already be there.
    QTRY_COMPARE(AppWindow::errorOf(emailField), emailError);
    QCOMPARE(AppWindow::errorOf(passwordField), passwordError);
    waitRoundTrips(2); // time for a request that must not be sent
    QCOMPARE(m_server->requestCount(), size_t(1)); // only the splash's check
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);
}

void TestAuthScreens::loginIsBusyThenOpensTheRolesHome_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("home");
    // The role is raw JSON text with its quotes, so that a bare null can be sent too. Only the
    // exact lower-case "admin" opens the dashboard; "Admin" counts as a user.
    QTest::newRow("admin") << "\"admin\"" << "AdminDashboardPage";
    QTest::newRow("user") << "\"user\"" << "UserHomePage";
    QTest::newRow("Admin with a capital") << "\"Admin\"" << "UserHomePage";
    QTest::newRow("no role") << "null" << "UserHomePage";
}

void TestAuthScreens::loginIsBusyThenOpensTheRolesHome()
{
    QFETCH(QString, role);
    QFETCH(QString, home);

    LoopbackServer::Answer answer;
    answer.status = 200;
    // Long enough to see the busy button and press it again before the answer arrives.
    answer.delay = 700ms;
    answer.headers = {{"Set-Cookie", "OVIK_SESSION=s3ss10n; Path=/; HttpOnly"}};
    answer.body = (uR"({"success":true,"message":"Welcome back","data":{"id":9,"full_name":"Ann Lee","email":"ann@ovik.test","phone":null,"image":null,"role":)"_s
                   + role + uR"(,"csrf_token":"tok"}})"_s)
                      .toStdString();
    m_server->answer("POST", "/api/auth/login", answer);

    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    app->type(app->find(u"emailField"_s), u"  ann@ovik.test "_s);
    app->type(app->find(u"passwordField"_s), u" pass word"_s);
    QQuickItem *button = app->find(u"signInButton"_s);
    app->click(button);

    QTRY_VERIFY(button->property("busy").toBool());
    QVERIFY(!button->isEnabled());
    QVERIFY(app->find(u"busyRing"_s)->isVisible());
    // A second press while the request runs sends nothing more.
    app->click(button);

    QTRY_COMPARE_WITH_TIMEOUT(app->currentPageName(), home, kSlowStepBoundMs);
    QTRY_VERIFY(app->isSettled());
    const auto requests = m_server->requests();
    // Counted by path, since the home page that opens may send requests of its own.
    const auto logins = std::count_if(requests.cbegin(), requests.cend(),
                                      [](const auto &r) { return r.path == "/api/auth/login"; });
    QCOMPARE(logins, 1);
    // Request 0 is the session check, so the login is request 1.
    const Json sent = Json::parse(requests.at(1).body);
    QCOMPARE(sent.at("email").get<std::string>(), std::string("ann@ovik.test"));
    QCOMPARE(sent.at("password").get<std::string>(), std::string("pass word"));

    // The login page was replaced: back leads to the guest home under it.
    QCOMPARE(app->depth(), 2);
    // The name from the answer has to reach the home page that replaced the login.
    QCOMPARE(app->stack->property("currentItem").value<QQuickItem *>()->property("fullName").toString(), u"Ann Lee"_s);
    auto *banners = app->window->findChild<BannerHost *>();
    QCOMPARE(banners->rowCount(), 1);
    QCOMPARE(banners->banners().constFirst().message, u"Welcome back"_s);
}

void TestAuthScreens::eyeButtonShowsAndHidesThePassword()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    QQuickItem *passwordField = app->find(u"passwordField"_s);
    // The echo mode belongs to the input inside the row, not to the row itself.
    auto *input = passwordField->property("field").value<QQuickItem *>();
    const int password = 2; // TextInput.Password
    QCOMPARE(input->property("echoMode").toInt(), password);
    QQuickItem *eye = passwordField->findChild<QQuickItem *>(u"revealButton"_s);
    app->click(eye);
    // Zero is TextInput.Normal, the text in the clear.
    QTRY_COMPARE(input->property("echoMode").toInt(), 0);
    app->click(eye);
    QTRY_COMPARE(input->property("echoMode").toInt(), password);
}

void TestAuthScreens::forgotPasswordOpensItsPage()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    app->click(app->find(u"forgotPasswordLink"_s));
    QTRY_COMPARE(app->currentPageName(), u"ForgotPasswordPage"_s);
    QTRY_VERIFY(app->isSettled());
    // The page was put on top of the login page, so going back uncovers the login page again.
    app->click(app->find(u"backButton"_s));
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
}

void TestAuthScreens::loginByKeyboardAlone()
{
    // A refusal keeps the login page in place; the test is about the keys and the request they
    // lead to.
    m_server->answerJson("POST", "/api/auth/login", 401, R"({"message":"Invalid email or password"})");
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    // A short window: the password field starts below the fold.
    app->window->resize(400, 300);
    const auto fieldOf = [&](const QString &name) { return textFieldOf(*app, name); };
    const auto inView = [&](QQuickItem *item) { return isInWindow(*app, item); };
    QQuickItem *email = fieldOf(u"emailField"_s);
    QQuickItem *password = fieldOf(u"passwordField"_s);
    // Makes sure the password really is out of view first; without that, finding it in view later
    // would prove nothing.
    QTRY_VERIFY(!inView(password));

    // Focus is set by hand this once. From here on only keys move it.
    email->forceActiveFocus();
    QTRY_VERIFY(email->hasActiveFocus());
    for (const char c : QByteArray("ann@ovik.test"))
        QTest::keyClick(app->window, c);
    QTest::keyClick(app->window, Qt::Key_Tab);
    QTRY_VERIFY(password->hasActiveFocus());
    // Focus alone is not enough: the page must also scroll to the field that received it.
    QTRY_VERIFY(inView(password));
    for (const char c : QByteArray("pw1"))
        QTest::keyClick(app->window, c);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so that is what is sent.
    QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(email->hasActiveFocus());
    QTRY_VERIFY(inView(email));
    QTest::keyClick(app->window, Qt::Key_Tab);
    QTRY_VERIFY(password->hasActiveFocus());

    // Return in the password field signs in as the button would.
    QTest::keyClick(app->window, Qt::Key_Return);
    // Until the login arrives, the last request is still the session check, hence the wait.
    QTRY_COMPARE(m_server->lastRequest().path, std::string("/api/auth/login"));
    // Compared as text, so the order of the keys counts as well. The e-mail must have survived the
    // walk back and forth.
    QCOMPARE(m_server->lastRequest().body, std::string(R"({"email":"ann@ovik.test","password":"pw1"})"));
}

void TestAuthScreens::loginLeftByTheBackKeySignsNobodyIn()
{
    LoopbackServer::Answer answer;
    answer.status = 200;
    answer.delay = 300ms;
    answer.headers = {{"Set-Cookie", "OVIK_SESSION=s3ss10n; Path=/; HttpOnly"}};
    answer.body = R"({"success":true,"message":"Login successful","data":{"id":9,"full_name":"Ann Lee","email":"ann@ovik.test","phone":null,"image":null,"role":"user","csrf_token":"tok"}})";
    m_server->answer("POST", "/api/auth/login", answer);
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    // The exit is stretched well past the 300 ms answer, so the answer finds a page that has been
    // left but not yet destroyed.
    QVERIFY(app->slowDownPopExit(1500));

    // Guarded, so that the test can tell below whether the page still existed when the answer
    // came.
    QPointer<QQuickItem> loginPage = app->currentPage();
    // Fetched now, because after going back the login page is no longer the current one.
    QObject *auth = loginPage->property("auth").value<QObject *>();
    QVERIFY(auth);
    app->type(app->find(u"emailField"_s), u"ann@ovik.test"_s);
    app->type(app->find(u"passwordField"_s), u"pw1"_s);
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(m_server->lastRequest().path, std::string("/api/auth/login"));
    // The request must still be open here, or going back would not test a late answer.
    QVERIFY(auth->property("isLoading").toBool());
    // Back, the window's own way, while the answer is on its way.
    QTest::keyClick(app->window, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(app->currentPageName(), u"HomePage"_s);

    // The answer has come while the page was still leaving: nobody is signed in.
    QTRY_VERIFY_WITH_TIMEOUT(!auth->property("isLoading").toBool(), 3000);
    // Proves the timing: loading ended while the leaving page was still alive.
    QVERIFY(loginPage);
    QTRY_VERIFY_WITH_TIMEOUT(app->isSettled(), 3000);
    waitRoundTrips(2); // time for a navigation that must not come
    QCOMPARE(app->currentPageName(), u"HomePage"_s);
    QCOMPARE(app->depth(), 1);
    QCOMPARE(app->window->findChild<BannerHost *>()->rowCount(), 0);
    // The answer carried a session cookie and a token, and neither may have been stored.
    QVERIFY(m_env->secrets().values.isEmpty());
}

void TestAuthScreens::registrationShowsEveryFieldsMessage_data()
{
    QTest::addColumn<QStringList>("typed"); // name, e-mail, phone, password, confirmation
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("nothing typed") << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s}
                                   << QStringList{u"Enter your name"_s, u"Enter your email"_s, u"Enter your phone"_s,
                                                  u"Enter a password"_s, u"Confirm your password"_s};
    // Each value breaks one rule. Three spaces are not an empty name but are too short; the
    // leading space makes the e-mail invalid; the phone has 9 digits; "abcd1234" lacks a special
    // character; and the confirmation has one character more than the password.
    QTest::newRow("short, malformed, mismatched")
        << QStringList{u"   "_s, u" ann@mail.com"_s, u"012345678"_s, u"abcd1234"_s, u"abcd12345"_s}
        << QStringList{u"At least 2 characters"_s, u"Enter a valid email"_s, u"Enter a valid 10-digit number"_s,
                       u"Must contain a special character"_s, u"Passwords do not match"_s};
    QTest::newRow("all valid") << QStringList{u"Ann Lee"_s, u"ann@mail.com"_s, u"0123456789"_s, u"abcd123!"_s, u"abcd123!"_s}
                               << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s};
}

void TestAuthScreens::registrationShowsEveryFieldsMessage()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, messages);
    // A valid form is sent: answer it with a refusal so that the page stays.
    m_server->answerJson("POST", "/api/auth/register", 422, R"({"success":false,"message":"Email taken"})");

    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    // In the same order as the values and messages of the data rows, which are matched by index.
    const QStringList fields{u"fullNameField"_s, u"emailField"_s, u"phoneField"_s, u"passwordField"_s, u"confirmField"_s};
    for (int i = 0; i < fields.size(); ++i)
        app->type(app->find(fields.at(i)), typed.at(i));
    app->click(app->find(u"createAccountButton"_s));
    for (int i = 0; i < fields.size(); ++i)
        QTRY_COMPARE(AppWindow::errorOf(app->find(fields.at(i))), messages.at(i));

    // A row without messages is the one whose form gets sent, so the data needs no extra column
    // for it.
    const bool valid = std::all_of(messages.cbegin(), messages.cend(), [](const QString &m) { return m.isEmpty(); });
    if (valid) {
        // The session check and the registration make two.
        QTRY_COMPARE(m_server->requestCount(), size_t(2));
        auto *banners = app->window->findChild<BannerHost *>();
        QTRY_COMPARE(banners->rowCount(), 1);
        QCOMPARE(banners->banners().constFirst().message, u"Email taken"_s);
    } else {
        waitRoundTrips(2); // time for a request that must not be sent
        QCOMPARE(m_server->requestCount(), size_t(1));
    }
    QCOMPARE(app->currentPageName(), u"RegisterPage"_s);
}

void TestAuthScreens::passwordHintsStayOnceShown()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    QQuickItem *hints = app->find(u"passwordHints"_s);
    // Nothing has been typed yet, so the hints are still hidden.
    QVERIFY(!hints->isVisible());
    QQuickItem *passwordField = app->find(u"passwordField"_s);
    app->type(passwordField, u"abcd1234"_s);
    QTRY_VERIFY(hints->isVisible());
    const QStringList names{u"hintLength"_s, u"hintLetter"_s, u"hintDigit"_s, u"hintSpecial"_s};
    // For "abcd1234": 8 characters, letters and digits are there, a special character is not. The
    // order follows the names above.
    const QList<bool> met{true, true, true, false};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(hints->findChild<QQuickItem *>(names.at(i))->property("met").toBool(), met.at(i));
    QCOMPARE(hints->findChild<QQuickItem *>(u"hintDigit"_s)->property("text").toString(), u"Contains a number (0–9)"_s);

    app->clearField(passwordField);
    // Waiting for a hint to turn unmet shows that the clearing has been noticed; only then does
    // the hints' visibility mean anything.
    QTRY_VERIFY(!hints->findChild<QQuickItem *>(u"hintLength"_s)->property("met").toBool());
    QVERIFY(hints->isVisible());
}

void TestAuthScreens::phoneTakesAtMostTenCharacters()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    QQuickItem *phone = app->find(u"phoneField"_s);
    // Eleven characters go in, and the last "0" must be dropped.
    app->type(phone, u"01234567890"_s);
    QCOMPARE(phone->property("text").toString(), u"0123456789"_s);
}

void TestAuthScreens::photoSheetOffersRemoveOnlyWithAPhoto()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    QObject *form = app->findObject(u"registerForm"_s);
    QVERIFY(form);

    QObject *sheet = app->findObject(u"photoSheet"_s);
    QVERIFY(sheet);
    app->click(app->find(u"photoCircle"_s));
    // The position runs from 0, closed, to 1, fully open. Waiting for the end keeps later taps
    // from hitting a moving row.
    QTRY_COMPARE(sheet->property("position").toReal(), 1.0);
    QQuickItem *remove = app->find(u"removeOption"_s);
    QQuickItem *camera = app->find(u"cameraOption"_s);
    QVERIFY(remove && camera);
    QTRY_VERIFY(app->find(u"galleryOption"_s)->isVisible());
    QVERIFY(!remove->isVisible());
    // Offscreen there is no camera: the row says so and cannot be chosen.
    if (!form->property("cameraAvailable").toBool()) {
        QVERIFY(!camera->isEnabled());
        QCOMPARE(camera->property("note").toString(), u"No camera available"_s);
    }
    // Tapping above the sheet closes it.
    QTest::mousePress(app->window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(app->window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20), 50);
    QTRY_COMPARE(sheet->property("position").toReal(), 0.0);

    // The folder is deleted with this object, so it must live for as long as the form may read the
    // picture.
    QTemporaryDir dir;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath(u"me.png"_s)));
    // The photo goes straight to the form, without the gallery or camera rows.
    QVERIFY(QMetaObject::invokeMethod(form, "usePhoto", Q_ARG(QUrl, QUrl::fromLocalFile(dir.filePath(u"me.png"_s)))));
    QVERIFY(form->property("hasPhoto").toBool());

    // Position 0 was reached earlier, but the sheet must be gone altogether before the circle
    // beneath is tapped again.
    QTRY_VERIFY(!sheet->property("visible").toBool());
    app->click(app->find(u"photoCircle"_s));
    QTRY_COMPARE(sheet->property("position").toReal(), 1.0);
    QVERIFY(remove->isVisible());
    app->click(remove);
    QTRY_VERIFY(!form->property("hasPhoto").toBool());
}

void TestAuthScreens::registrationSendsTheFormThenReturnsToLogin()
{
    // Success is answered at once, so the way back to login depends on the 50 ms pause set in
    // init().
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Account created"})");
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    app->type(app->find(u"fullNameField"_s), u"  Ann Lee "_s);
    app->type(app->find(u"emailField"_s), u"ann@mail.com"_s);
    app->type(app->find(u"phoneField"_s), u"0123456789"_s);
    app->type(app->find(u"passwordField"_s), u"abcd123! "_s);
    app->type(app->find(u"confirmField"_s), u"abcd123! "_s);
    app->click(app->find(u"createAccountButton"_s));

    QTRY_COMPARE(m_server->requestCount(), size_t(2));
    const LoopbackServer::Request sent = m_server->lastRequest();
    QCOMPARE(sent.path, std::string("/api/auth/register"));
    std::vector<std::pair<std::string, std::string>> parts;
    // Compared as an ordered list, so a missing, extra or moved part fails. The confirmation is
    // not sent, and without a photo there is no part for one.
    for (const auto &part : sent.parts)
        parts.emplace_back(part.name, part.content);
    // The name loses its outer spaces, while the password keeps its trailing one as typed.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"full_name", "Ann Lee"}, {"email", "ann@mail.com"}, {"phone", "0123456789"}, {"password", "abcd123! "}};
    QCOMPARE(parts, expected);

    // After the pause the registration page gives way to a new login page.
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    QTRY_VERIFY(app->isSettled());
    // Home, the first login page, and the new login page in the place of registration.
    QCOMPARE(app->depth(), 3);
}

void TestAuthScreens::registrationByKeyboardAlone()
{
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Account created"})");
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    // A short window: the lower fields start below the fold.
    app->window->resize(400, 480);
    // Fields and values are paired by index, and the order is also the expected Tab order.
    const QStringList order{u"fullNameField"_s, u"emailField"_s, u"phoneField"_s, u"passwordField"_s, u"confirmField"_s};
    const QStringList values{u"Ann Lee"_s, u"ann@mail.com"_s, u"0123456789"_s, u"abcd123!"_s, u"abcd123!"_s};
    const auto fieldOf = [&](const QString &name) { return textFieldOf(*app, name); };
    const auto inView = [&](QQuickItem *item) { return isInWindow(*app, item); };

    fieldOf(order.first())->forceActiveFocus();
    for (qsizetype i = 0; i < order.size(); ++i) {
        QQuickItem *field = fieldOf(order.at(i));
        // The field's name goes with the check, so a failure inside the loop tells which field it
        // was.
        QTRY_VERIFY2(field->hasActiveFocus(), qPrintable(order.at(i)));
        QTRY_VERIFY2(inView(field), qPrintable(order.at(i)));
        for (const QChar c : values.at(i))
            QTest::keyClick(app->window, c.toLatin1());
        // No Tab after the last field: the focus stays in the confirmation, where the walk back
        // starts.
        if (i + 1 == order.size())
            break;
        QTest::keyClick(app->window, Qt::Key_Tab);
        // A hidden field's eye button comes next, before the following field.
        if (auto *eye = app->find(order.at(i))->findChild<QQuickItem *>(u"revealButton"_s); eye && eye->isVisible()) {
            QTRY_VERIFY2(eye->hasActiveFocus(), qPrintable(order.at(i)));
            QTest::keyClick(app->window, Qt::Key_Tab);
        }
    }
    QCOMPARE(fieldOf(u"confirmField"_s)->property("text").toString(), u"abcd123!"_s);

    // Shift+Tab walks back in the same order.
    QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
    // Going back from the confirmation, the password's eye button comes before the password
    // itself, the mirror of the way forward.
    QTRY_VERIFY(app->find(u"passwordField"_s)->findChild<QQuickItem *>(u"revealButton"_s)->hasActiveFocus());
    QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(fieldOf(u"passwordField"_s)->hasActiveFocus());
    // Two Tabs are needed: one to the eye button, one to the confirmation.
    QTest::keyClick(app->window, Qt::Key_Tab);
    QTest::keyClick(app->window, Qt::Key_Tab);
    QTRY_VERIFY(fieldOf(u"confirmField"_s)->hasActiveFocus());

    // Return in the last field submits as the button would.
    QTest::keyClick(app->window, Qt::Key_Return);
    QTRY_COMPARE(m_server->lastRequest().path, std::string("/api/auth/register"));
}

void TestAuthScreens::focusedFieldStaysInViewAsTheViewChanges()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    const auto fieldOf = [&](const QString &name) { return textFieldOf(*app, name); };
    const auto inView = [&](QQuickItem *item) { return isInWindow(*app, item); };
    // The window shrinks as the focus arrives: the field is revealed in the smaller view.
    app->window->resize(400, 480);
    QQuickItem *password = fieldOf(u"passwordField"_s);
    password->forceActiveFocus();
    QTRY_VERIFY(inView(password));
    // The first character shows the password hints above the next field; the focus moves on
    // before the form has been laid out again.
    password->setProperty("text", u"a"_s);
    QQuickItem *confirm = fieldOf(u"confirmField"_s);
    // Waiting before this line would let the form settle and lose the case being tested. The hints
    // push this field down after it has taken the focus, and the view has to follow.
    confirm->forceActiveFocus();
    QTRY_VERIFY(app->find(u"passwordHints"_s)->isVisible());
    QTRY_VERIFY(inView(confirm));
}

void TestAuthScreens::loginHoldsNoCaretWhileItSends()
{
    LoopbackServer::Answer refusal;
    refusal.status = 401;
    refusal.body = R"({"message":"Invalid email or password"})";
    // Keeps the request open long enough to look at the focus and type a key.
    refusal.delay = 600ms;
    m_server->answer("POST", "/api/auth/login", refusal);
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openLogin(*app));
    QQuickItem *email = textFieldOf(*app, u"emailField"_s);
    QQuickItem *password = textFieldOf(*app, u"passwordField"_s);
    QQuickItem *button = app->find(u"signInButton"_s);
    email->forceActiveFocus();
    QTRY_VERIFY(email->hasActiveFocus());
    for (const char c : QByteArray("ann@ovik.test"))
        QTest::keyClick(app->window, c);
    QTest::keyClick(app->window, Qt::Key_Tab);
    QTRY_VERIFY(password->hasActiveFocus());
    for (const char c : QByteArray("pw1"))
        QTest::keyClick(app->window, c);
    QTest::keyClick(app->window, Qt::Key_Return);

    // While it sends, no field holds the focus, and a key typed goes into none of them.
    QTRY_VERIFY(button->property("busy").toBool());
    // Something must still hold the focus, so that keys go on reaching the window.
    QQuickItem *focused = app->window->activeFocusItem();
    QVERIFY(focused);
    // The class is checked as well as the two known fields, so no other text input may hold the
    // focus either. The class name is shown on failure.
    QVERIFY2(!focused->inherits("QQuickTextInput"), focused->metaObject()->className());
    QVERIFY(!email->hasActiveFocus() && !password->hasActiveFocus());
    QTest::keyClick(app->window, Qt::Key_Z);
    // The "z" typed while sending must not turn up in the password.
    QCOMPARE(password->property("text").toString(), u"pw1"_s);

    // Refused: back in the password, ready to be typed again.
    QTRY_VERIFY_WITH_TIMEOUT(!button->property("busy").toBool(), 3000);
    QTRY_VERIFY(password->hasActiveFocus());
    QTest::keyClick(app->window, Qt::Key_2);
    // "pw1" plus the typed "2": the refused password is kept and the caret stands at its end.
    QCOMPARE(password->property("text").toString(), u"pw12"_s);

    // A field that fails its check takes the focus, not the sending.
    QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(email->hasActiveFocus());
    // Select all and delete leave the e-mail empty, so the next Return fails its check.
    QTest::keyClick(app->window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(app->window, Qt::Key_Backspace);
    QTest::keyClick(app->window, Qt::Key_Tab);
    QTRY_VERIFY(password->hasActiveFocus());
    QTest::keyClick(app->window, Qt::Key_Return);
    // Return was pressed in the password field, but the focus has to go to the field at fault.
    QTRY_VERIFY(email->hasActiveFocus());
    QCOMPARE(app->errorOf(app->find(u"emailField"_s)), u"Please enter your email"_s);
}

void TestAuthScreens::photoCircleAndCameraByKeyboard()
{
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    QQuickItem *circle = app->find(u"photoCircle"_s);
    QVERIFY(circle);
    QVERIFY(circle->property("cardNavigation").toBool());
    // Half the width makes the focus outline as round as the circle.
    QCOMPARE(circle->property("focusRadius").toReal(), circle->width() / 2);

    // The circle comes just before the first field.
    textFieldOf(*app, u"fullNameField"_s)->forceActiveFocus();
    QTest::keyClick(app->window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(circle->hasActiveFocus());
    QObject *sheet = app->findObject(u"photoSheet"_s);
    QTest::keyClick(app->window, Qt::Key_Space);
    // Space opens the sheet just as a tap does; Escape must close it and give the focus back to
    // the circle.
    QTRY_COMPARE(sheet->property("position").toReal(), 1.0);
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QTRY_VERIFY(circle->hasActiveFocus());

    // The camera view: offscreen there is no camera to choose it with, so it is opened as
    // its option would open it.
    QObject *popup = app->findObject(u"cameraPopup"_s);
    QVERIFY(popup);
    QVERIFY(QMetaObject::invokeMethod(popup, "open"));
    QTRY_VERIFY(popup->property("opened").toBool());
    QVERIFY(popup->property("modal").toBool());
    // The focus went into the view, off the page beneath.
    QQuickItem *view = popup->property("contentItem").value<QQuickItem *>()->parentItem();
    QTRY_VERIFY(!circle->hasActiveFocus());
    QQuickItem *inside = app->window->activeFocusItem();
    QVERIFY(inside == view || view->isAncestorOf(inside));
    QTest::keyClick(app->window, Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QTRY_VERIFY(circle->hasActiveFocus());
}

void TestAuthScreens::registrationLeftWhileSendingBlocksNoOtherPage()
{
    LoopbackServer::Answer created;
    created.status = 201;
    created.body = R"({"success":true,"message":"Account created"})";
    // Leaves time to go back to the login page before the account is announced.
    created.delay = 800ms;
    m_server->answer("POST", "/api/auth/register", created);
    auto app = openGuestHome();
    QVERIFY(app);
    QVERIFY(openRegistration(*app));
    fillRegistration(*app);
    QQuickItem *create = app->find(u"createAccountButton"_s);
    app->click(create);
    // Leaving only matters once the form is really being sent.
    QTRY_VERIFY(create->property("busy").toBool());

    app->click(app->find(u"backButton"_s));
    QTRY_COMPARE(app->currentPageName(), u"LoginPage"_s);
    QTRY_VERIFY(app->isSettled());
    QQuickItem *signIn = app->find(u"signInButton"_s);
    // The registration is still running, but its busy state must not carry over to the login
    // button.
    QVERIFY(!signIn->property("busy").toBool());
    QVERIFY(signIn->isEnabled());

    // The account made after the page went is announced; nobody is taken anywhere.
    auto *banners = app->window->findChild<BannerHost *>();
    // The wait covers the rest of the 800 ms; the banner comes from the window, so it outlives the
    // page that sent the form.
    QTRY_COMPARE_WITH_TIMEOUT(banners->rowCount(), 1, 3000);
    QCOMPARE(banners->banners().constFirst().message, u"Account created"_s);
    waitRoundTrips(2);
    QCOMPARE(app->currentPageName(), u"LoginPage"_s);
    // Home and login only: the late success opened no second login page.
    QCOMPARE(app->depth(), 2);
}

OVIK_TEST_MAIN(TestAuthScreens)
#include "tst_auth_screens.moc"
