/*
 * Runs AuthViewModel's login, registration, logout and current-user check against a loopback HTTP
 * server and inspects what they leave behind: banners, navigation requests, secrets, preferences
 * and loading state. The fixture rebuilds the server, environment, session store and screen around
 * a test run, and a lambda on the screen's navigator copies navigation requests into a list the
 * tests read. A typical test queues an answer for a route, starts the operation, waits for it to
 * finish and then compares. The answer has to be queued before the operation starts, and awaited
 * calls and polling on isLoading are the two ways of waiting.
 */
#include "data/storage/preference_store.h"
#include "endpoints/app_url.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/app_navigator.h"
#include "utils/banner_host.h"
#include "view_model/signin/auth_view_model.h"
#include "view_model/signin/user_view_model.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Filled by collectLog while secretsNeverReachTheLog has it installed. It is a global because a Qt
// message handler is a plain function pointer and can't capture a test's local list.
QStringList g_log;
// Keeps the text alone; severity and category are dropped because the test just searches for
// leaked substrings.
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

// The quoted text "admin" occurs once here, as the role, since the e-mail continues with @ and the
// name has a capital A. loginRoutesByRole relies on that when it swaps the role by text
// replacement. The csrf_token value is what a successful login is expected to store under "csrf".
const char *kAdminLogin = R"({"success":true,"message":"Login successful","data":{"id":1,"full_name":"Admin Park",
    "email":"admin@ovik.test","phone":null,"image":"users/1.jpg","role":"admin","csrf_token":"csrf-123"}})";

} // namespace

// One instance serves the whole run, so state kept in members would leak from one test to the
// next. QtTest calls init and cleanup around each test function and each data row, which is where
// that state is rebuilt.
class TestAuthViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sessionCookie_data();
    void sessionCookie();
    void loginRoutesByRole_data();
    void loginRoutesByRole();
    void loginTrimsThePassword();
    void loginWithoutSessionIsAFailure();
    void loginWhoseSaveFailsLeavesNothing();
    void loginFailures_data();
    void loginFailures();
    void loginTimesOut();
    void hostileLoginAnswersStoreNothing_data();
    void hostileLoginAnswersStoreNothing();
    void abandonedLoginStoresNothing();
    void secretsNeverReachTheLog();
    void registerSendsOrderedPartsThenOpensLogin();
    void registerDoesNotNavigateFromAClosedPage();
    void registerFailures_data();
    void registerFailures();
    void registerTimesOutAsTheLoginDoes();
    void logoutClearsAndOpensLogin();
    void logoutRefusedByBackendClearsAndKeepsTheScreen();
    void logoutWithoutNetworkKeepsTheSession();
    void currentUserCheck_data();
    void currentUserCheck();

private:
    // One recorded navigation request. The operation is held as an int, so tests cast
    // AppNavigator::Operation to int before comparing.
    struct Navigation
    {
        int operation = -1;
        QString screen;
        QVariantMap properties;
    };
    QList<Navigation> recordNavigation(AppNavigator *navigator);
    void storeSession();

    // Declared first and therefore destroyed last, the same order cleanup uses, because the
    // environment is built from this server's origin.
    std::unique_ptr<LoopbackServer> m_server;
    // An optional so that init can construct a new environment in place with emplace for the next
    // run.
    std::optional<TestEnvironment> m_env;
    // Lent as a raw pointer to the AuthViewModel locals in the tests. Those locals end with the
    // test function, before cleanup releases this object.
    std::unique_ptr<UserViewModel> m_session;
    std::unique_ptr<TestScreen> m_screen;
    // Appended to by the lambda connected in init, in the order the requests are emitted.
    QList<Navigation> m_navigations;
};

// The server comes first because the environment needs its origin. If the readiness check fails,
// init returns early and QtTest does not run the test function, so the members left unset are not
// used by it.
void TestAuthViewModel::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // Pauses are shortened to keep the run fast. The 50 ms after registration is also the lower
    // bound that registerSendsOrderedPartsThenOpensLogin measures, so change both together.
    m_env.emplace(m_server->origin(), Timings{.splash = 10ms, .afterRegistration = 50ms});
    QVERIFY(m_env->isReady());
    m_session = std::make_unique<UserViewModel>();
    m_screen = std::make_unique<TestScreen>();
    // The list belongs to the long-lived test object and would otherwise still hold the previous
    // test's requests.
    m_navigations.clear();
    // Passing the navigator as the context object ties the connection to its lifetime, so the
    // lambda is not called once that navigator is gone.
    QObject::connect(m_screen->navigator, &AppNavigator::navigationRequested, m_screen->navigator,
                     [this](AppNavigator::Operation operation, const QString &screen, const QVariantMap &properties) {
                         m_navigations.append({int(operation), screen, properties});
                     });
}

// Tears down in the reverse order of init, so the screen and session store go while the
// environment and server still exist. Resetting a member that init never reached does nothing.
void TestAuthViewModel::cleanup()
{
    m_screen.reset();
    m_session.reset();
    m_env.reset();
    m_server.reset();
}

// Plants an earlier login by writing the stored values directly, without a request. Tests use the
// "live-" values to tell a surviving session from one written by the answer under test. A failed
// check here returns from this helper alone; the calling test is marked failed but carries on.
void TestAuthViewModel::storeSession()
{
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("live-session"));
    m_env->secrets().values.insert(QStringLiteral("csrf"), QStringLiteral("live-csrf"));
    QVERIFY(PreferenceStore::setBool(QStringLiteral("is_logged_in"), true));
}

// An empty expected session means that no cookie may be found. The rows cover the ways several
// Set-Cookie headers can be joined into one value and the names that resemble the wanted one.
void TestAuthViewModel::sessionCookie_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("session");
    QTest::newRow("single cookie") << QByteArray("OVIK_SESSION=abc; Path=/; HttpOnly") << QStringLiteral("abc");
    QTest::newRow("another cookie first, comma joined")
        << QByteArray("lang=ko; Path=/, OVIK_SESSION=xyz; Path=/; HttpOnly") << QStringLiteral("xyz");
    QTest::newRow("line-break joined as Qt does") << QByteArray("lang=ko; Path=/\nOVIK_SESSION=xyz; Secure")
                                                  << QStringLiteral("xyz");
    // Just the first = separates name from value: "OVIK_SESSION=a=b==" must give "a=b==", not "a".
    QTest::newRow("value holding =") << QByteArray("OVIK_SESSION=a=b==; Path=/") << QStringLiteral("a=b==");
    // The comma after "Wed" belongs to the date, so a comma can't simply be taken as the start of
    // another cookie.
    QTest::newRow("expires date with a comma")
        << QByteArray("OVIK_SESSION=v1; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Path=/") << QStringLiteral("v1");
    // The name has to match from its beginning. A plain search for "OVIK_SESSION=" would hit
    // inside OLD_OVIK_SESSION and return "stale".
    QTest::newRow("similar name is not ours") << QByteArray("OLD_OVIK_SESSION=stale; Path=/") << QString();
    QTest::newRow("name without =") << QByteArray("OVIK_SESSION; Path=/") << QString();
    // A cookie with nothing after the = counts as no session at all, not as a session with an
    // empty id.
    QTest::newRow("empty value") << QByteArray("OVIK_SESSION=; Path=/") << QString();
    QTest::newRow("no header") << QByteArray() << QString();
}

void TestAuthViewModel::sessionCookie()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, session);
    const std::optional<QString> found = AuthNetworkApiService::sessionFromSetCookie(header);
    QCOMPARE(found.value_or(QString()), session);
    // Needed beside the comparison above, because value_or turns both a missing result and a
    // present but empty string into "". This line rejects the second case.
    QCOMPARE(found.has_value(), !session.isEmpty());
}

// The role column holds raw JSON with its own quotes, so that the last row can put a bare null in
// the same place.
void TestAuthViewModel::loginRoutesByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("isAdmin");
    QTest::newRow("admin") << QStringLiteral("\"admin\"") << QStringLiteral("AdminDashboardPage") << true;
    QTest::newRow("user") << QStringLiteral("\"user\"") << QStringLiteral("UserHomePage") << false;
    // The role comparison is case-sensitive: "Admin" with a capital A leads to UserHomePage with
    // isAdmin false, just as a missing role does.
    QTest::newRow("Admin is a learner") << QStringLiteral("\"Admin\"") << QStringLiteral("UserHomePage") << false;
    QTest::newRow("no role") << QStringLiteral("null") << QStringLiteral("UserHomePage") << false;
}

void TestAuthViewModel::loginRoutesByRole()
{
    QFETCH(QString, role);
    QFETCH(QString, screen);
    QFETCH(bool, isAdmin);
    LoopbackServer::Answer answer;
    // Turns "role":"admin" into the row's role, for example "role":null, and leaves the rest of
    // the answer unchanged.
    answer.body = QString::fromUtf8(kAdminLogin).replace(QStringLiteral("\"admin\""), role).toStdString();
    // Two Set-Cookie headers, as a real backend may send them.
    answer.headers = {{"Set-Cookie", "lang=ko; Path=/"}, {"Set-Cookie", "OVIK_SESSION=sess-1; Path=/; HttpOnly"}};
    m_server->answer("POST", "/api/auth/login", answer);

    AuthViewModel auth(m_session.get());
    QSignalSpy loading(&auth, &AuthViewModel::isLoadingChanged);
    await(auth.login(Json{{"email", "admin@ovik.test"}, {"password", "pw"}}, m_screen->context()));

    // One change to true when the login starts and one back to false when it ends. A third signal
    // would mean the flag flickered on the way.
    QCOMPARE(loading.count(), 2);
    QVERIFY(!auth.isLoading());
    QCOMPARE(m_screen->banners->banners().size(), 1);
    QCOMPARE(m_screen->banners->banners().first().title, QStringLiteral("Success"));
    QCOMPARE(m_screen->banners->banners().first().message, QStringLiteral("Login successful"));
    QCOMPARE(m_navigations.size(), 1);
    QCOMPARE(m_navigations.first().operation, int(AppNavigator::Operation::Replace));
    QCOMPARE(m_navigations.first().screen, screen);
    QCOMPARE(m_navigations.first().properties.value(QStringLiteral("isAdmin")).toBool(), isAdmin);
    QCOMPARE(m_navigations.first().properties.value(QStringLiteral("fullName")).toString(), QStringLiteral("Admin Park"));
    // fromAdmin is passed to the user screen and left out for the admin screen. The check is on
    // the key's presence, so its value is not tested.
    QCOMPARE(m_navigations.first().properties.contains(QStringLiteral("fromAdmin")), !isAdmin);
    QCOMPARE(auth.userState().status, Status::COMPLETED);

    // The session id comes from the second Set-Cookie header and the CSRF token from the JSON
    // body, so both sources must be read for this login to count.
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("session")), QStringLiteral("sess-1"));
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("csrf")), QStringLiteral("csrf-123"));
    QCOMPARE(PreferenceStore::getString(QStringLiteral("user_name")).value_or(QString()), QStringLiteral("Admin Park"));
    // The session store it was given holds the signed-in user for the home screens.
    QVERIFY(m_session->user());
    QCOMPARE(m_session->user()->fullName.value_or(QString()), QStringLiteral("Admin Park"));
    QCOMPARE(m_session->user()->id.value_or(-1), 1);

    // The login itself carried no session.
    const auto request = m_server->lastRequest();
    QVERIFY(!request.hasHeader("Cookie"));
    QVERIFY(!request.hasHeader("X-CSRF-Token"));
    QCOMPARE(request.header("Content-Type"), std::string("application/json"));
}

// Outer whitespace is cut from the e-mail and the password while inner spaces stay: " \tpass word
// " is sent as "pass word". The 401 is enough here because the test looks at the request, not the
// outcome.
void TestAuthViewModel::loginTrimsThePassword()
{
    m_server->answerJson("POST", "/api/auth/login", 401, R"({"message":"Invalid credentials"})");
    AuthViewModel auth(m_session.get());
    auth.submitLogin(QStringLiteral("  kim@ovik.test "), QStringLiteral(" \tpass word "), m_screen->context());
    // submitLogin is not awaited, so the test polls. The macro checks the condition at once, which
    // means isLoading must already be true when submitLogin returns; otherwise the wait would end
    // before the request was sent.
    QTRY_VERIFY(!auth.isLoading());
    QCOMPARE(m_server->lastRequest().body, std::string(R"({"email":"kim@ovik.test","password":"pass word"})"));
}

// A 200 with a complete body is still an error when no session cookie comes with it. The body
// carries csrf-123, so finding live-csrf afterwards shows that the token was not stored ahead of
// the session check.
void TestAuthViewModel::loginWithoutSessionIsAFailure()
{
    // An earlier login's session stays signed in.
    storeSession();
    m_server->answerJson("POST", "/api/auth/login", 200, kAdminLogin);
    AuthViewModel auth(m_session.get());
    await(auth.login(Json{{"email", "a"}, {"password", "b"}}, m_screen->context()));
    QVERIFY(m_navigations.isEmpty());
    QCOMPARE(m_screen->banners->banners().first().title, QStringLiteral("Error"));
    QVERIFY(m_screen->banners->banners().first().message.startsWith(QLatin1String("Login failed")));
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("session")), QStringLiteral("live-session"));
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("csrf")), QStringLiteral("live-csrf"));
    QVERIFY(PreferenceStore::contains(QStringLiteral("is_logged_in")));
    QCOMPARE(auth.userState().status, Status::ERROR);
}

// Saving must be all or nothing. With the "csrf" key made to fail, a session id that was already
// written has to be removed again, and the user's e-mail must not stay in the preferences.
void TestAuthViewModel::loginWhoseSaveFailsLeavesNothing()
{
    LoopbackServer::Answer answer;
    answer.body = kAdminLogin;
    answer.headers = {{"Set-Cookie", "OVIK_SESSION=sess-1; Path=/"}};
    m_server->answer("POST", "/api/auth/login", answer);
    m_env->secrets().failingKeys.insert(QStringLiteral("csrf"));

    AuthViewModel auth(m_session.get());
    await(auth.login(Json{{"email", "a"}, {"password", "b"}}, m_screen->context()));
    QVERIFY(m_navigations.isEmpty());
    QVERIFY(m_screen->banners->banners().first().message.startsWith(QLatin1String("Login failed")));
    QVERIFY(m_env->secrets().values.isEmpty());
    QVERIFY(!PreferenceStore::contains(QStringLiteral("email")));
}

// Two values are markers: status 0 means that the connection itself is refused, and an empty
// message means that just the "Error: " prefix is checked.
void TestAuthViewModel::loginFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("401 with message") << 401 << QByteArray(R"({"message":"Invalid email or password"})")
                                      << QStringLiteral("Invalid email or password");
    QTest::newRow("401 with empty body") << 401 << QByteArray() << QStringLiteral("Unauthorised \u2014 please log in again");
    QTest::newRow("200 success false") << 200 << QByteArray(R"({"success":false,"message":"Account disabled"})")
                                       << QStringLiteral("Account disabled");
    QTest::newRow("HTML answer") << 502 << QByteArray("<html>bad gateway</html>") << QString();
    QTest::newRow("refused") << 0 << QByteArray() << QStringLiteral("No Internet Connection");
}

void TestAuthViewModel::loginFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    if (status == 0) {
        // Points the app at a port where nothing listens, so the request fails before any HTTP
        // status exists.
        AppUrl::setBaseForTesting(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()));
    } else {
        LoopbackServer::Answer answer;
        answer.status = status;
        answer.body = body.toStdString();
        // A body starting with < is served as HTML. An empty body does not match and goes out as
        // JSON, which is what the "401 with empty body" row needs.
        answer.contentType = body.startsWith('<') ? "text/html" : "application/json";
        m_server->answer("POST", "/api/auth/login", answer);
    }
    // A signed-in learner who mistypes on a login page opened over the home stays signed in.
    storeSession();
    AuthViewModel auth(m_session.get());
    await(auth.login(Json{{"email", "a"}, {"password", "b"}}, m_screen->context()));
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("session")), QStringLiteral("live-session"));
    QVERIFY(PreferenceStore::contains(QStringLiteral("is_logged_in")));
    QVERIFY(m_navigations.isEmpty());
    QCOMPARE(m_screen->banners->banners().size(), 1);
    QCOMPARE(m_screen->banners->banners().first().title, QStringLiteral("Error"));
    if (message.isEmpty())
        QVERIFY(m_screen->banners->banners().first().message.startsWith(QLatin1String("Error: ")));
    else
        QCOMPARE(m_screen->banners->banners().first().message, message);
    QVERIFY(!auth.isLoading());
}

// The limit is 200 ms and the answer takes 800 ms, so the login gives up first. The shortened
// timing is a named local so that it lasts through the await.
void TestAuthViewModel::loginTimesOut()
{
    const ScopedTimings shortLogin([](Timings &t) { t.login = 200ms; });
    LoopbackServer::Answer slow;
    slow.body = kAdminLogin;
    slow.delay = 800ms;
    m_server->answer("POST", "/api/auth/login", slow);
    AuthViewModel auth(m_session.get());
    await(auth.login(Json{{"email", "a"}, {"password", "b"}}, m_screen->context()));
    QCOMPARE(m_screen->banners->banners().first().message,
             QStringLiteral("Request timed out. Please check your internet connection."));
    // The view state carries a shorter text than the banner; the two strings are separate and are
    // checked separately.
    QCOMPARE(auth.userState().message.value_or(QString()), QStringLiteral("Request timed out"));
}

void TestAuthViewModel::hostileLoginAnswersStoreNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // The brackets balance, so this is well-formed JSON that must be refused for its depth alone,
    // 100000 levels against a limit of 256.
    QTest::newRow("nested 100000 deep")
        << QByteArray(100000, '[') + QByteArray(100000, ']')
        << QStringLiteral("Error: The server's answer is nested more than 256 levels deep");
    // A null full_name makes the parser fall back to "name", and the number 42 there must be
    // reported as a type error against "name", not converted to text.
    QTest::newRow("name fallback of the wrong type")
        << QByteArray(R"({"success":true,"data":{"id":1,"full_name":null,"name":42,"role":"user"}})")
        << QStringLiteral("Error: Expected a text or null for \"name\", got number");
    // 18446744073709551615 is the largest unsigned 64-bit value. It lies above the signed maximum
    // of 9223372036854775807, so it has to be rejected and not wrapped to -1.
    QTest::newRow("id beyond 64 bits")
        << QByteArray(R"({"success":true,"data":{"id":18446744073709551615,"full_name":"K"}})")
        << QStringLiteral("Error: Expected an integer or null for \"id\", got number");
}

// The answer comes with status 200 and a valid session cookie, so the body is the sole reason to
// fail. Storing the cookie before the body is parsed would replace live-session and break the
// checks below.
void TestAuthViewModel::hostileLoginAnswersStoreNothing()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    storeSession();
    LoopbackServer::Answer answer;
    answer.body = body.toStdString();
    answer.headers = {{"Set-Cookie", "OVIK_SESSION=sess-1; Path=/"}};
    m_server->answer("POST", "/api/auth/login", answer);
    AuthViewModel auth(m_session.get());
    await(auth.login(Json{{"email", "a"}, {"password", "b"}}, m_screen->context()));
    QVERIFY(m_navigations.isEmpty());
    QCOMPARE(m_screen->banners->banners().size(), 1);
    QCOMPARE(m_screen->banners->banners().first().message, message);
    // Nothing of the hostile answer is kept; the earlier login stays as it was.
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("session")), QStringLiteral("live-session"));
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("csrf")), QStringLiteral("live-csrf"));
    QVERIFY(PreferenceStore::contains(QStringLiteral("is_logged_in")));
    QCOMPARE(auth.userState().status, Status::ERROR);
    QVERIFY(!auth.isLoading());
}

// The page closes while the login is in flight. The answer that arrives later is a valid one, yet
// it must neither navigate nor sign anyone in.
void TestAuthViewModel::abandonedLoginStoresNothing()
{
    LoopbackServer::Answer slow;
    slow.body = kAdminLogin;
    slow.headers = {{"Set-Cookie", "OVIK_SESSION=sess-1; Path=/"}};
    slow.delay = 300ms;
    m_server->answer("POST", "/api/auth/login", slow);
    AuthViewModel auth(m_session.get());
    auth.submitLogin(QStringLiteral("a@o.test"), QStringLiteral("b"), m_screen->context());
    // Waits until the server has received the request. Closing earlier could stop the login before
    // it was sent, which is a different case; the 300 ms delay leaves time to close before the
    // answer.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));
    m_screen->close();
    QTRY_VERIFY(!auth.isLoading());
    QVERIFY(m_navigations.isEmpty());
    QVERIFY(m_env->secrets().values.isEmpty());
    QVERIFY(!PreferenceStore::contains(QStringLiteral("is_logged_in")));
}

// Covers a login and the logout after it, because the logout sends the stored session id and CSRF
// token again.
void TestAuthViewModel::secretsNeverReachTheLog()
{
    LoopbackServer::Answer answer;
    answer.body = kAdminLogin;
    answer.headers = {{"Set-Cookie", "OVIK_SESSION=sess-secret-1; Path=/"}};
    m_server->answer("POST", "/api/auth/login", answer);
    m_server->answerJson("POST", "/api/auth/logout", 200, R"({"success":true,"message":"Bye"})");

    // Switches on the app's own log categories, including levels that are normally off, so that
    // the search covers as much output as possible.
    QLoggingCategory::setFilterRules(QStringLiteral("ovik.*=true"));
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectLog);
    AuthViewModel auth(m_session.get());
    await(auth.login(Json{{"email", "admin@ovik.test"}, {"password", "pw-secret-2"}}, m_screen->context()));
    await(auth.logout(m_screen->context()));
    // The handler and the filter rules are put back before the checks, since a failing check
    // returns at once and would leave them in place for later tests.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QString log = g_log.join(QLatin1Char('\n'));
    // An empty log would pass the search below without proving anything.
    QVERIFY(!g_log.isEmpty());
    for (const char *secret : {"sess-secret-1", "csrf-123", "pw-secret-2"})
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
}

// Checks the multipart request, the success banner and the pause before the login page opens. The
// photo path is an empty string, which means that no photo part is sent.
void TestAuthViewModel::registerSendsOrderedPartsThenOpensLogin()
{
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Account created"})");
    AuthViewModel auth(m_session.get());
    QElapsedTimer clock;
    clock.start();
    auth.submitRegistration(QStringLiteral("Kim Min-ji"), QStringLiteral("minji@ovik.test"), QStringLiteral("010"),
                            QStringLiteral(" spaced pw "), QString(), m_screen->context());
    QTRY_VERIFY(!auth.isLoading());
    // A lower bound only: the clock also covers the request itself, but the total can't fall below
    // the 50 ms pause set in init.
    QVERIFY(clock.elapsed() >= 50);

    const auto request = m_server->lastRequest();
    QCOMPARE(request.parts.size(), size_t(4));
    const std::vector<std::string> names{"full_name", "email", "phone", "password"};
    for (size_t i = 0; i < names.size(); ++i)
        QCOMPARE(request.parts[i].name, names[i]);
    // Unlike submitLogin, registration sends the password with its outer spaces intact.
    QCOMPARE(request.parts[3].content, std::string(" spaced pw "));
    QVERIFY(!request.hasHeader("Cookie"));

    QCOMPARE(m_screen->banners->banners().first().message, QStringLiteral("Account created"));
    QCOMPARE(m_navigations.size(), 1);
    QCOMPARE(m_navigations.first().screen, QStringLiteral("LoginPage"));
    QCOMPARE(m_navigations.first().operation, int(AppNavigator::Operation::Replace));
}

// The account is created, but the page closes during the pause that follows, so the move to the
// login page must be dropped. The pause is stretched to 300 ms to leave room for closing.
void TestAuthViewModel::registerDoesNotNavigateFromAClosedPage()
{
    const ScopedTimings longerPause([](Timings &t) { t.afterRegistration = 300ms; });
    m_server->answerJson("POST", "/api/auth/register", 201, R"({"success":true,"message":"Account created"})");
    AuthViewModel auth(m_session.get());
    auth.submitRegistration(QStringLiteral("K"), QStringLiteral("k@o.test"), QStringLiteral("1"), QStringLiteral("p"),
                            QString(), m_screen->context());
    // The banner marks the moment when the answer has been handled and the pause is still to run.
    QTRY_COMPARE(m_screen->banners->rowCount(), 1);
    m_screen->close();
    QTRY_VERIFY(!auth.isLoading());
    QVERIFY(m_navigations.isEmpty());
}

// HTML pages are recognised by their content: one holding "Duplicate entry" becomes the e-mail
// message, another a general one, and the page's own text is not shown. The validation row has no
// top-level message, so the text must come from the "errors" object.
void TestAuthViewModel::registerFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicate entry page") << 500 << QByteArray("text/html")
                                          << QByteArray("<b>SQLSTATE[23000]: Duplicate entry 'k@o.test'</b>")
                                          << QStringLiteral("Email already exists");
    QTest::newRow("other page") << 500 << QByteArray("text/html") << QByteArray("<b>Fatal</b>")
                                << QStringLiteral("Unexpected server error");
    QTest::newRow("validation") << 422 << QByteArray("application/json")
                                << QByteArray(R"({"errors":{"email":["The email has already been taken."]}})")
                                << QStringLiteral("The email has already been taken.");
    QTest::newRow("empty 500") << 500 << QByteArray("application/json") << QByteArray()
                               << QStringLiteral("Empty response from server");
}

void TestAuthViewModel::registerFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.contentType = contentType.toStdString();
    answer.body = body.toStdString();
    m_server->answer("POST", "/api/auth/register", answer);

    // The directory is deleted with its contents when this local ends, so it has to outlive the
    // awaited registration that reads the photo.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("me.jpg"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF");
    // Closing flushes the buffered bytes, so the upload finds them on disk.
    file.close();

    AuthViewModel auth(m_session.get());
    await(auth.registerAccount(Json{{"full_name", "K"}, {"email", "k@o.test"}, {"phone", "1"}, {"password", "p"}}, photo,
                         m_screen->context()));
    // The four text fields plus the photo. registerSendsOrderedPartsThenOpensLogin expects four
    // because it gives no photo.
    QCOMPARE(m_server->lastRequest().parts.size(), size_t(5));
    QCOMPARE(m_screen->banners->banners().first().title, QStringLiteral("Error"));
    QCOMPARE(m_screen->banners->banners().first().message, message);
    QVERIFY(m_navigations.isEmpty());
    QVERIFY(!auth.isLoading());
}

// Registration has no limit of its own: lowering the login timing to 200 ms is enough to make it
// give up on an answer that takes 1500 ms.
void TestAuthViewModel::registerTimesOutAsTheLoginDoes()
{
    const ScopedTimings shortLogin([](Timings &t) { t.login = 200ms; });
    LoopbackServer::Answer slow;
    slow.status = 201;
    slow.body = R"({"success":true,"message":"Account created"})";
    slow.delay = 1500ms;
    m_server->answer("POST", "/api/auth/register", slow);
    AuthViewModel auth(m_session.get());
    await(auth.registerAccount(Json{{"full_name", "K"}, {"email", "k@o.test"}, {"phone", "1"}, {"password", "p"}},
                               std::nullopt, m_screen->context()));
    QCOMPARE(m_screen->banners->banners().first().message,
             QStringLiteral("Request timed out. Please check your internet connection."));
    QVERIFY(m_navigations.isEmpty());
    QVERIFY(!auth.isLoading());
}

// In contrast to login, the logout request must carry the stored session cookie and CSRF token.
// The navigation is PushAndClear, where login and registration use Replace.
void TestAuthViewModel::logoutClearsAndOpensLogin()
{
    storeSession();
    m_server->answerJson("POST", "/api/auth/logout", 200, R"({"success":true,"message":"Logged out"})");
    AuthViewModel auth(m_session.get());
    await(auth.logout(m_screen->context()));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.body, std::string("{}"));
    QCOMPARE(request.header("Cookie"), std::string("OVIK_SESSION=live-session"));
    QCOMPARE(request.header("X-CSRF-Token"), std::string("live-csrf"));
    QVERIFY(m_env->secrets().values.isEmpty());
    QVERIFY(!PreferenceStore::contains(QStringLiteral("is_logged_in")));
    QVERIFY(!m_session->user());
    QCOMPARE(m_navigations.size(), 1);
    QCOMPARE(m_navigations.first().operation, int(AppNavigator::Operation::PushAndClear));
    QCOMPARE(m_navigations.first().screen, QStringLiteral("LoginPage"));
    QCOMPARE(m_screen->banners->banners().first().message, QStringLiteral("Logged out"));
}

// A 401 means the backend no longer accepts the session, so the local copy is cleared even though
// the logout is reported as an error. The body "{}" has no message, which brings up the general
// text for that status.
void TestAuthViewModel::logoutRefusedByBackendClearsAndKeepsTheScreen()
{
    storeSession();
    m_server->answerJson("POST", "/api/auth/logout", 401, "{}");
    AuthViewModel auth(m_session.get());
    await(auth.logout(m_screen->context()));
    // The refusal is shown where the person is; the next start finds nobody signed in.
    QVERIFY(m_navigations.isEmpty());
    QCOMPARE(m_screen->banners->banners().first().title, QStringLiteral("Error"));
    QCOMPARE(m_screen->banners->banners().first().message, QStringLiteral("Unauthorised \u2014 please log in again"));
    QVERIFY(m_env->secrets().values.isEmpty());
    // A new store, standing for the next start, has to work from what was saved and can't answer
    // from anything m_session holds in memory.
    UserViewModel store;
    QVERIFY(!await(store.getUser()));
}

// Here the backend was never reached, so its session may still be valid and the local one is kept
// for another try. That is the opposite of the 401 case above. The wording is also not the login's
// "No Internet Connection", so the strings can't be shared.
void TestAuthViewModel::logoutWithoutNetworkKeepsTheSession()
{
    storeSession();
    AppUrl::setBaseForTesting(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()));
    AuthViewModel auth(m_session.get());
    await(auth.logout(m_screen->context()));
    QCOMPARE(m_screen->banners->banners().first().message, QStringLiteral("Error during logout: No internet Connection"));
    QCOMPARE(m_env->secrets().values.value(QStringLiteral("session")), QStringLiteral("live-session"));
    QVERIFY(PreferenceStore::contains(QStringLiteral("is_logged_in")));
}

// A refused session is an ordinary result and stays silent, while an answer of the wrong shape
// raises a banner. In both cases no user is returned.
void TestAuthViewModel::currentUserCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("role"); // null: no user
    QTest::addColumn<bool>("banner");
    QTest::newRow("user") << 200 << QByteArray(R"({"success":true,"data":{"id":3,"full_name":"Kim","role":"user"}})")
                          << QStringLiteral("user") << false;
    // The user may arrive without the success/data wrapper and must still be read.
    QTest::newRow("bare user object") << 200 << QByteArray(R"({"id":3,"full_name":"Kim","role":"admin"})")
                                      << QStringLiteral("admin") << false;
    QTest::newRow("rejected session") << 401 << QByteArray(R"({"message":"Not logged in"})") << QString() << false;
    // The success flag wins over the payload: the data is present but must not be returned as a
    // user.
    QTest::newRow("success false with data") << 200 << QByteArray(R"({"success":false,"data":{"id":3}})") << QString()
                                             << false;
    // The id is the text "3", not the number 3, and must be reported rather than converted.
    QTest::newRow("mistyped field") << 200 << QByteArray(R"({"success":true,"data":{"id":"3"}})") << QString() << true;
    QTest::newRow("data not an object") << 200 << QByteArray(R"({"success":true,"data":"me"})") << QString() << true;
}

void TestAuthViewModel::currentUserCheck()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, role);
    QFETCH(bool, banner);
    m_server->answerJson("GET", "/api/auth/me", status, body.toStdString());
    AuthViewModel auth(m_session.get());
    const std::optional<GetMeModel> user = await(auth.IsAuthenticated(m_screen->context()));
    // QString() is null while the role literals are not, so isNull separates the rows that expect
    // no user from those that do.
    QCOMPARE(user.has_value(), !role.isNull());
    if (user)
        QCOMPARE(user->role.value_or(QString()), role);
    QCOMPARE(m_screen->banners->rowCount(), banner ? 1 : 0);
    if (banner)
        QVERIFY(m_screen->banners->banners().first().message.startsWith(QLatin1String("Error during get me: ")));
    QVERIFY(!auth.isLoading());
}

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after the class
// definition; without it the meta-object code would be missing at link time.
OVIK_TEST_GUILESS_MAIN(TestAuthViewModel)
#include "tst_auth_view_model.moc"
