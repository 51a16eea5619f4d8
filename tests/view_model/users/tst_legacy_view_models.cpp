/*
 * Checks a delayed search notice and the starting state of view models, with no server or screen
 * involved. The search test sets several texts in a row without returning to the event loop, then
 * lets real time pass and counts the change signals. The other test reads objects that have just
 * been made.
 */
#include "data/timings.h"
#include "quiet_wait.h"
#include "test_main.h"
#include "view_model/access/give_access_view_model.h"
#include "view_model/access/grant_access_files_view_model.h"
#include "view_model/users/admin_management_view_model.h"
#include "view_model/users/user_management_view_model.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The four earlier administration view models that the application registers and no
// screen reads.
class TestLegacyViewModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchNotifiesOnceAfterThePause_data();
    void searchNotifiesOnceAfterThePause();
    void startEmpty();
};

void TestLegacyViewModels::searchNotifiesOnceAfterThePause_data()
{
    QTest::addColumn<QStringList>("typed");
    // Three changes in one burst must merge into a single notice.
    QTest::newRow("three characters in quick succession") << QStringList{u"a"_s, u"ab"_s, u"abc"_s};
    // Text made only of blanks still starts the pause and ends in a notice.
    QTest::newRow("blanks only") << QStringList{u" "_s, u"  "_s};
}

void TestLegacyViewModels::searchNotifiesOnceAfterThePause()
{
    QFETCH(QStringList, typed);
    GiveAccessViewModel vm;
    QSignalSpy changes(&vm, &GiveAccessViewModel::changed);
    // Started before the first text, so the time measured covers the whole pause after the last
    // one.
    QElapsedTimer clock;
    clock.start();
    for (const QString &text : typed)
        vm.setSearchText(text);
    // Has to be read before the event loop runs again, while the notice is still outstanding.
    QVERIFY(vm.isSearchPending());
    QTRY_COMPARE(changes.count(), 1);
    // Only a lower limit: a slow machine may lengthen the wait, but a notice that comes too early
    // fails.
    QVERIFY(clock.elapsed() >= Timings::current().accessSearchDebounce.count());
    waitPast(Timings::current().accessSearchDebounce); // a further debounce time, in which no second notice may come
    QCOMPARE(changes.count(), 1);
    QVERIFY(vm.users().isEmpty() && vm.admins().isEmpty());
}

void TestLegacyViewModels::startEmpty()
{
    UserManagementViewModel users;
    // No value at all, which is not the same as an empty text.
    QVERIFY(!users.name() && !users.email());
    QVERIFY(users.users().isEmpty() && users.filteredUsers().isEmpty());
    AdminManagementViewModel admins;
    QVERIFY(admins.admins().isEmpty() && admins.learners().isEmpty());
    GrantAccessFilesViewModel grants;
    QCOMPARE(grants.text(), QString());
}

OVIK_TEST_GUILESS_MAIN(TestLegacyViewModels)
#include "tst_legacy_view_models.moc"
