/*
 * Starts the demo backend as a child process and drives the client's own view models against it
 * over HTTP. initTestCase() reads the demo accounts, launches the backend and points AppUrl at the
 * origin it reports; cleanupTestCase() undoes this and checks that the process ends in good order.
 * Around each test, init() and cleanup() create and drop the stores for secrets and the screen
 * that collects banners and navigation. The backend itself lives through the whole run, so what
 * one test saves there may be seen by a later one.
 */
#include "data/network/http_transport.h"
#include "data/network/network_api_service.h"
#include "data/storage/preference_store.h"
#include "endpoints/app_url.h"
#include "endpoints/endpoints.h"
#include "model/access/pagination_meta.h"
#include "model/access/user_granted_file.h"
#include "scoped_timings.h"
#include "screens/authoring/quiz_set_detail_page_state.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/app_navigator.h"
#include "utils/banner_host.h"
#include "view_model/authoring/new_quiz_set_questions_view_model.h"
#include "view_model/signin/auth_view_model.h"

#include <QFile>
#include <QMap>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The client's own view models and records against the real demo backend: the demo
// accounts log in, the session is checked and used, and logs out again.
class TestDemoBackendSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void accountsLogInToTheirHome_data();
    void accountsLogInToTheirHome();
    void wrongPasswordIsRefused();
    void learnerSessionReadsOwnListsOnly();
    void questionEditSavesWhatTheEditorShows();

private:
    struct Account
    {
        QString email;
        QString password;
        QString role;
        qint64 id = 0;
    };
    [[nodiscard]] Account account(const QString &role, int index = 0) const;
    void logIn(const Account &who);

    // The demo backend is a process of its own, as slow to answer as the machine is loaded:
    // the deadlines of the login and of each request are stretched to what such a step may take.
    ScopedTimings m_timings{[](Timings &t) {
        t.request = std::chrono::milliseconds(kSlowStepBoundMs);
        t.login = std::chrono::milliseconds(kSlowStepBoundMs);
    }};
    QProcess m_backend;
    QList<Account> m_accounts;
    std::unique_ptr<SandboxedStores> m_stores;
    std::unique_ptr<TestScreen> m_screen;
    // Names of the screens asked for during the current test, in order, filled by the connection
    // made in init().
    QStringList m_screensOpened;
};

void TestDemoBackendSession::initTestCase()
{
    // The folder is a string literal supplied by the build and joined to the file name by the
    // compiler, so the macro has to expand to a quoted string.
    QFile seed(QStringLiteral(OVIK_DEMO_SEED_DIR "/accounts.json"));
    QVERIFY(seed.open(QIODevice::ReadOnly));
    const Json accounts = Json::parse(seed.readAll().toStdString());
    for (const Json &user : accounts.at("users"))
        m_accounts.append({JsonText::fromStd(user.at("email").get<std::string>()),
                           JsonText::fromStd(user.at("password").get<std::string>()),
                           JsonText::fromStd(user.at("role").get<std::string>()), user.at("id").get<qint64>()});

    m_backend.setProgram(QStringLiteral(OVIK_DEMO_BACKEND));
    // Port 0 lets the system pick a free one, so runs side by side do not collide. The number
    // chosen is then known only from the backend's output.
    m_backend.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                            QStringLiteral(OVIK_DEMO_DATA_DIR), QStringLiteral("--quiet")});
    m_backend.start();
    QVERIFY(m_backend.waitForStarted());
    // A started process is not yet a listening one. The backend announces itself with one line,
    // and the event loop has to run for that line to arrive.
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.canReadLine(), kSlowStepBoundMs);
    const QString line = QString::fromUtf8(m_backend.readLine()).trimmed();
    // The capture takes the origin alone, from the scheme to the port with no slash at the end,
    // which is the form setBaseForTesting() accepts. Any other output fails the next check, which
    // prints the line.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$")).match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    QVERIFY(AppUrl::setBaseForTesting(match.captured(1)));
}

void TestDemoBackendSession::cleanupTestCase()
{
    AppUrl::setBaseForTesting(QString());
    // Our idle keep-alive connection would hold the backend's shutdown back.
    HttpTransport::manager().clearConnectionCache();
    // On Unix this sends SIGTERM, which the backend has to handle: a process ended by the signal
    // itself would be reported as a crash and fail the exit status check below.
    m_backend.terminate();
    if (!m_backend.waitForFinished(20000)) {
        // The process is ended by force and waited for before QFAIL, which returns from the
        // function, so none is left running.
        m_backend.kill();
        m_backend.waitForFinished();
        QFAIL("The demo backend did not stop within 20 s of SIGTERM");
    }
    QCOMPARE(m_backend.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_backend.exitCode(), 0);
}

void TestDemoBackendSession::init()
{
    m_stores = std::make_unique<SandboxedStores>();
    m_screen = std::make_unique<TestScreen>();
    // The list belongs to the test object and outlives each test, so entries of the previous one
    // have to go.
    m_screensOpened.clear();
    // The navigator is also the context object, so the connection ends with it and no old one adds
    // names in the next test.
    connect(m_screen->navigator, &AppNavigator::navigationRequested, m_screen->navigator,
            [this](AppNavigator::Operation, const QString &screen) { m_screensOpened.append(screen); });
}

void TestDemoBackendSession::cleanup()
{
    // Taken down in the reverse order of init(), so the screen never outlives the stores.
    m_screen.reset();
    m_stores.reset();
}

TestDemoBackendSession::Account TestDemoBackendSession::account(const QString &role, int index) const
{
    // Counts only accounts of the wanted role. For role "user" and index 1, the first match
    // compares 0 with 1 and moves on, and the second compares 1 with 1 and is returned.
    int seen = 0;
    for (const Account &candidate : m_accounts) {
        if (candidate.role == role && seen++ == index)
            return candidate;
    }
    // With no such account the result has an empty email and id 0, which callers have to check for
    // themselves.
    return {};
}

void TestDemoBackendSession::logIn(const Account &who)
{
    // Both view models end with this function, so a session lives on only in the stores. The
    // result of the login is dropped; tests judge it by banners, screens and stored secrets.
    UserViewModel session;
    AuthViewModel auth(&session);
    await(auth.login(Json{{"email", JsonText::toStd(who.email)}, {"password", JsonText::toStd(who.password)}},
                     m_screen->context()));
}

void TestDemoBackendSession::accountsLogInToTheirHome_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("home");
    QTest::newRow("administrator") << QStringLiteral("admin") << QStringLiteral("AdminDashboardPage");
    QTest::newRow("learner") << QStringLiteral("user") << QStringLiteral("UserHomePage");
}

void TestDemoBackendSession::accountsLogInToTheirHome()
{
    QFETCH(QString, role);
    QFETCH(QString, home);
    const Account who = account(role);
    // An empty email means that the seed has no account of this role, which is better reported
    // here than as a failed login.
    QVERIFY(!who.email.isEmpty());

    logIn(who);
    QCOMPARE(m_screen->banners->banners().first().title + QStringLiteral(": ") + m_screen->banners->banners().first().message,
             QStringLiteral("Success: Login successful"));
    // The whole list is compared, so the home page has to be the only screen opened.
    QCOMPARE(m_screensOpened, QStringList{home});
    QVERIFY(!m_stores->secrets().values.value(QStringLiteral("session")).isEmpty());
    QVERIFY(!m_stores->secrets().values.value(QStringLiteral("csrf")).isEmpty());

    // The stored session is what the next start checks.
    AuthViewModel splashCheck(nullptr);
    // This view model has not logged in itself and was given no user view model, so it depends on
    // what the login left in the store.
    const std::optional<GetMeModel> me = await(splashCheck.IsAuthenticated(m_screen->context()));
    QVERIFY(me);
    QCOMPARE(me->email.value_or(QString()), who.email);
    QCOMPARE(me->role.value_or(QString()), role);

    UserViewModel session;

    AuthViewModel auth(&session);
    await(auth.logout(m_screen->context()));
    QCOMPARE(m_screensOpened.last(), QStringLiteral("LoginPage"));
    // Logging out has to clear the whole store, not just the session entry.
    QVERIFY(m_stores->secrets().values.isEmpty());
    // The same object is asked again and now has to say no, so it must not hold on to its earlier
    // answer.
    QVERIFY(!await(splashCheck.IsAuthenticated(m_screen->context())));
}

void TestDemoBackendSession::wrongPasswordIsRefused()
{
    Account who = account(QStringLiteral("user"));
    // The email stays valid, so the refusal is about the password. The account is a copy, which
    // leaves the shared list intact for other tests.
    who.password += QStringLiteral("-wrong");
    logIn(who);
    QVERIFY(m_screensOpened.isEmpty());
    QCOMPARE(m_screen->banners->banners().first().title, QStringLiteral("Error"));
    QVERIFY(!m_screen->banners->banners().first().message.isEmpty());
    // A refused login must leave nothing behind that the next start could take for a session.
    QVERIFY(m_stores->secrets().values.isEmpty());
}

void TestDemoBackendSession::learnerSessionReadsOwnListsOnly()
{
    // Needs two accounts with the role "user" in the seed: one to log in, the other to supply an
    // id that is not its own.
    const Account learner = account(QStringLiteral("user"), 0);
    const Account other = account(QStringLiteral("user"), 1);
    logIn(learner);

    NetworkApiService api;
    const QString query = QStringLiteral("?page=1&per_page=20&status=active");
    const Json own = await(api.getApiResponse(AccessEndpoints::userGrantedFiles(learner.id) + query));
    // The default is the opposite of what is expected, here and in the two refusals below, so an
    // answer without the key fails the test.
    QCOMPARE(own.value("success", false), true);
    // The records are thrown away; what matters is that the client's parsers get through what the
    // real backend sends.
    for (const Json &file : own.at("data").value("files", Json::array()))
        (void)UserGrantedFile::fromJson(file);
    (void)PaginationMeta::fromJson(own.at("data").at("pagination"));

    // The same endpoint and query with only the user id changed, so the refusal comes from whose
    // list it is.
    const Json foreign = await(api.getApiResponse(AccessEndpoints::userGrantedFiles(other.id) + query));
    QCOMPARE(foreign.value("success", true), false);
    const Json adminOnly = await(api.getApiResponse(UserEndpoints::userList()));
    QCOMPARE(adminOnly.value("success", true), false);
}

// What the question editor's edit note says holds here: an emptied field is saved empty,
// and a stored file stays when no new one is picked.
void TestDemoBackendSession::questionEditSavesWhatTheEditorShows()
{
    logIn(account(QStringLiteral("admin")));
    NewQuizSetQuestionsViewModel questions;
    QuizSetDetailPageState page;
    page.setViewModel(&questions);
    page.setPage(m_screen->context());
    page.setQuizSetId(1);
    // Fetches the quiz set again and maps question ids to list positions. startEdit() takes a
    // position, and this way the test does not depend on the order in which the backend returns
    // the questions.
    const auto load = [&] {
        await(questions.fetchQuestions(m_screen->context(), 1));
        QMap<qint64, int> at;
        for (int i = 0; i < questions.questions().size(); ++i)
            at.insert(questions.questions().at(i).id, i);
        return at;
    };
    QMap<qint64, int> at = load();
    // The seed has to hold questions 1 and 4, the first with a picture and the second with a
    // passage; without these the later comparisons would prove nothing.
    QVERIFY(at.contains(1) && at.contains(4));
    // Kept as a copy, because each later load() fetches the list anew.
    const QuizQuestionModel withPassage = questions.questions().at(at.value(4));
    QVERIFY(!withPassage.optionalText.value_or(QString()).isEmpty());
    const QuizQuestionModel withPicture = questions.questions().at(at.value(1));
    QVERIFY(!withPicture.questionFilePath.value_or(QString()).isEmpty());

    // Question 4 with its passage emptied in the editor.
    page.startEdit(at.value(4));
    // Comes after startEdit(), so that it changes the question being edited, and before the save.
    questions.setOptionalText(QString());
    QVERIFY(await(page.saveQuestion(questions.questionText().value_or(QString()))));
    // Question 1 saved as it was loaded.
    at = load();
    // Nothing is changed between opening and saving, so no new picture is picked either.
    page.startEdit(at.value(1));
    QVERIFY(await(page.saveQuestion(questions.questionText().value_or(QString()))));

    // Read back from the backend, so the checks see what was stored and not what the editor still
    // holds.
    at = load();
    const QuizQuestionModel emptied = questions.questions().at(at.value(4));
    // A missing passage and an empty one count as the same here.
    QCOMPARE(emptied.optionalText.value_or(QString()), QString());
    // Emptying one field must not disturb its neighbours.
    QCOMPARE(emptied.question, withPassage.question);
    const QuizQuestionModel kept = questions.questions().at(at.value(1));
    // The stored path has to survive a save that brings no new file.
    QCOMPARE(kept.questionFilePath, withPicture.questionFilePath);
    QCOMPARE(kept.choiceAText, withPicture.choiceAText);
}

OVIK_TEST_GUILESS_MAIN(TestDemoBackendSession)
#include "tst_demo_backend_session.moc"
