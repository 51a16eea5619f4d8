/*
 * Runs the account and access view models over HTTP against one demo backend process that lives
 * for all the tests. The backend announces its address on its first output line; that origin is
 * kept and used to build a new environment before each test, followed by a new screen whose banner
 * host collects the messages. Each test logs in first, then awaits view model calls and compares
 * lists and banner texts. Because backend data outlives a single test, the tests that change it
 * undo their change at the end.
 */
#include "endpoints/app_url.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "view_model/access/access_control_view_model.h"
#include "view_model/signin/auth_view_model.h"
#include "view_model/users/manage_user_view_model.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The user and access administration against the real demo backend: an administrator lists,
// adds and changes users and grants and revokes a learner's content; a learner is refused
// every change and sees the backend's own message.
class TestDemoBackendUserAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls these four by name: the first two once around the whole run, init() and
    // cleanup() around every test function.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void administratorManagesUsers();
    void learnerIsRefusedWithTheBackendsMessage();
    void administratorGrantsAndRevokes();
    void learnerIsRefusedGrantsAndAccessTypes();

private:
    // Must come first in a test: it also clears the banners, so later counts start from zero.
    void logIn(const QString &email, const QString &password);
    [[nodiscard]] QStringList banners() const;

    QProcess m_backend;
    // Empty until initTestCase() has read the backend's announcement; init() depends on it.
    QString m_origin;
    // Optional so that each test can build and drop its own environment while the backend keeps
    // running.
    std::optional<TestEnvironment> m_env;
    std::unique_ptr<TestScreen> m_screen;
};

void TestDemoBackendUserAdmin::initTestCase()
{
    m_backend.setProgram(QStringLiteral(OVIK_DEMO_BACKEND));
    // With port 0 the system picks a free port, so parallel runs do not collide; the real number
    // is known only from the output.
    m_backend.setArguments({u"--port"_s, u"0"_s, u"--data"_s, QStringLiteral(OVIK_DEMO_DATA_DIR), u"--quiet"_s});
    m_backend.start();
    QVERIFY(m_backend.waitForStarted());
    // Waits for a complete line, as readLine() could otherwise return nothing or half an address.
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.canReadLine(), kSlowStepBoundMs);
    const QString line = QString::fromUtf8(m_backend.readLine()).trimmed();
    const auto match = QRegularExpression(u"^listening on (http://127\\.0\\.0\\.1:\\d+)$"_s).match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    m_origin = match.captured(1);
}

void TestDemoBackendUserAdmin::cleanupTestCase()
{
    m_backend.terminate();
    QVERIFY(m_backend.waitForFinished(5000));
}

void TestDemoBackendUserAdmin::init()
{
    // The demo backend is a process of its own, as slow to answer as the machine is loaded:
    // the deadlines of the login and of each request are stretched to what such a step may take.
    m_env.emplace(m_origin, Timings{.request = std::chrono::milliseconds(kSlowStepBoundMs),
                                    .login = std::chrono::milliseconds(kSlowStepBoundMs),
                                    .userReloadPause = 1ms});
    QVERIFY(m_env->isReady());
    m_screen = std::make_unique<TestScreen>();
}

void TestDemoBackendUserAdmin::cleanup()
{
    // Torn down in the reverse order of init(): the screen was made while the environment existed
    // and goes before it.
    m_screen.reset();
    m_env.reset();
}

void TestDemoBackendUserAdmin::logIn(const QString &email, const QString &password)
{
    // Both objects end with this function. The login lives on as the "session" secret in the
    // environment, which is why the tests can build their view models without passing a session.
    UserViewModel session;
    AuthViewModel auth(&session);
    await(auth.login(Json{{"email", JsonText::toStd(email)}, {"password", JsonText::toStd(password)}},
                     m_screen->context()));
    // Success is judged by the stored secret, and on failure the banners shown so far become the
    // test's message.
    QVERIFY2(m_env->secrets().values.contains(u"session"_s), qPrintable(banners().join(u"; "_s)));
    // Only what follows the login counts.
    const auto shown = m_screen->banners->banners();
    // The loop walks a copy, so dismissing a banner cannot disturb the list being iterated.
    for (const auto &banner : shown)
        m_screen->banners->dismiss(banner.id);
}

QStringList TestDemoBackendUserAdmin::banners() const
{
    // Host order is kept, so constLast() in the tests reads the banner at the end of the host's
    // list.
    QStringList texts;
    for (const auto &banner : m_screen->banners->banners())
        texts.append(banner.title + u": "_s + banner.message);
    return texts;
}

void TestDemoBackendUserAdmin::administratorManagesUsers()
{
    logIn(u"admin@ovik.test"_s, u"Admin#2024"_s);
    ManageUserViewModel vm;
    vm.setRoleText(u"user"_s);
    await(vm.fetchUsers(m_screen->context()));
    // Without this check an empty list would let the role loop below pass without comparing
    // anything.
    QVERIFY(vm.filteredUsers().size() >= 2);
    for (const UserModel &user : vm.filteredUsers())
        QCOMPARE(user.role.value_or(QString()), u"user"_s);

    // The time in milliseconds makes the address new on each run, so a user left by an aborted run
    // does not clash.
    const QString email = u"new.%1@ovik.test"_s.arg(QDateTime::currentMSecsSinceEpoch());
    vm.setFields(u"Fresh#Pass1"_s, u"New Learner"_s, email, u"0107778888"_s);
    await(vm.addUser(m_screen->context()));
    QCOMPARE(banners().constLast(), u"Success: Registration successful. Please log in."_s);
    // The test does no fetch of its own here: addUser() must itself bring the new user to the
    // front of the list.
    QCOMPARE(vm.filteredUsers().constFirst().email.value_or(QString()), email);

    // Copied because the list changes under the calls below. The same record serves both role
    // changes, so its role is not updated in between.
    const UserModel added = vm.filteredUsers().constFirst();
    await(vm.makeAdmin(m_screen->context(), added));
    QCOMPARE(banners().constLast(), u"Success: New Learner is now an administrator"_s);
    await(vm.removeAdmin(m_screen->context(), added));
    QCOMPARE(banners().constLast(), u"Success: New Learner is no longer an administrator"_s);
    await(vm.changeUserPassword(m_screen->context(), Json{{"user_id", *added.id}, {"new_password", "Other#Pass2"}}));
    QCOMPARE(banners().constLast(), u"Success: Password changed successfully"_s);
    await(vm.deleteUser(m_screen->context(), added));
    QCOMPARE(banners().constLast(), u"Success: User deleted successfully"_s);
    for (const UserModel &user : vm.filteredUsers())
        QVERIFY(user.email != email);
}

void TestDemoBackendUserAdmin::learnerIsRefusedWithTheBackendsMessage()
{
    logIn(u"minjun@ovik.test"_s, u"Learner#2024"_s);
    ManageUserViewModel vm;
    // Built by hand, since the refused fetch gives a learner no list to pick a user from.
    UserModel other;
    other.id = 3;
    other.role = u"user"_s;
    await(vm.fetchUsers(m_screen->context()));
    await(vm.makeAdmin(m_screen->context(), other));
    await(vm.deleteUser(m_screen->context(), other));
    vm.setFields(std::nullopt, u"Hacked"_s, u"hacked@ovik.test"_s, u"0100000000"_s);
    await(vm.editUser(m_screen->context(), other));
    await(vm.changeUserPassword(m_screen->context(), Json{{"user_id", 3}, {"new_password", "Hacked#123"}}));
    const QString refused = u"Error: Administrator access required"_s;
    // Five calls, five equal banners: the list fetch is refused too, and no call reports twice or
    // stays silent.
    QCOMPARE(banners(), QStringList(5, refused));
    QVERIFY(vm.filteredUsers().isEmpty());
}

void TestDemoBackendUserAdmin::administratorGrantsAndRevokes()
{
    logIn(u"admin@ovik.test"_s, u"Admin#2024"_s);
    AccessControlViewModel access;
    const qint64 sita = 3;
    // Captures by reference, so each call reads the list as the latest refresh left it.
    const auto grantedQuizSetIds = [&] {
        QList<qint64> ids;
        for (const UserGrantedQuizSet &quizSet : access.grantedQuizSets())
            ids.append(quizSet.id);
        return ids;
    };
    await(access.refreshAllData(sita));
    // Establishes the starting point; otherwise finding set 5 later would not prove that the grant
    // added it.
    QVERIFY(!grantedQuizSetIds().contains(5));
    bool granted = await(access.grantAccess(m_screen->context(), u"grant"_s, 5, u"quiz_set"_s, sita));
    QVERIFY(granted);
    QVERIFY(banners().constLast().startsWith(u"Success: "_s));
    // Reads the state back from the backend, so the check covers what was stored and not just the
    // reply.
    await(access.refreshAllData(sita));
    QVERIFY(grantedQuizSetIds().contains(5));

    // The result tells whether the call succeeded, so it is true for a revoke as well. This also
    // returns the data to its starting state.
    granted = await(access.grantAccess(m_screen->context(), u"revoke"_s, 5, u"quiz_set"_s, sita));
    QVERIFY(granted);
    await(access.refreshAllData(sita));
    QVERIFY(!grantedQuizSetIds().contains(5));
}

void TestDemoBackendUserAdmin::learnerIsRefusedGrantsAndAccessTypes()
{
    logIn(u"minjun@ovik.test"_s, u"Learner#2024"_s);
    AccessControlViewModel access;
    FolderFilesViewModel files;
    FolderQuizSetsViewModel quizSets;
    QVERIFY(!await(access.grantAccess(m_screen->context(), u"grant"_s, 5, u"quiz_set"_s, 3)));
    QVERIFY(!await(access.grantAccess(m_screen->context(), u"revoke"_s, 8, u"file"_s, 3)));
    await(access.updateFileAssignType(m_screen->context(), &files, 1, 8, u"all"_s));
    await(access.updateQuizSetAssignType(m_screen->context(), &quizSets, 1, 5, u"all"_s));
    QCOMPARE(banners(), QStringList(4, u"Error: Administrator access required"_s));
    // A refused change reloads nothing.
    QVERIFY(files.filteredFiles().isEmpty());
    // An empty list alone could also mean a reload still on its way.
    QVERIFY(!files.isLoading());
}

OVIK_TEST_GUILESS_MAIN(TestDemoBackendUserAdmin)
#include "tst_demo_backend_user_admin.moc"
