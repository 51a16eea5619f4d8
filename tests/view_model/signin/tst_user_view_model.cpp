/*
 * Checks how UserViewModel saves, reads back and removes the signed-in user, looking both at what
 * the view model returns and at what lands in the stores behind it. The session value and the CSRF
 * token go to the secret store, while profile fields such as name and e-mail go to the preference
 * file. The tests share no data: init() sets up new sandboxed stores before a test builds its view
 * model, and cleanup() drops them afterwards. Save, get and remove are asynchronous and are
 * awaited before the stores are inspected.
 */
#include "data/storage/preference_store.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/display_text.h"
#include "view_model/signin/user_view_model.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

class TestUserViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_stores = std::make_unique<SandboxedStores>(); }
    // Without this reset, the next init() would construct its new stores while the old ones still
    // existed, since the assignment destroys the old object last.
    void cleanup() { m_stores.reset(); }

    void roundTrip();
    void userWithoutIdReadsBackAsZero();
    void longTextsAreKeptAsTheScreensShowThem();
    void aFailedSaveLeavesNothing();
    void removeClearsEverythingOfOurs();
    void nothingStoredGivesNoUser();
    void clearingTouchesNoOtherFile();
    void storesAreReadOnceThenFollowItsOwnChanges();

private:
    UserModel sampleUser() const;
    std::unique_ptr<SandboxedStores> m_stores;
};

// isLoggedIn stays unset here, so a true value read back must come from saving. Phone and token
// are set so that their absence after a read means something.
UserModel TestUserViewModel::sampleUser() const
{
    UserModel user;
    user.id = 42;
    user.fullName = QStringLiteral("Kim Min-ji");
    user.email = QStringLiteral("minji@example.org");
    user.phone = QStringLiteral("010-1234");
    user.image = QStringLiteral("users/42.jpg");
    user.role = QStringLiteral("user");
    user.csrfToken = QStringLiteral("csrf-value");
    return user;
}

void TestUserViewModel::roundTrip()
{
    UserViewModel store;
    QVERIFY(await(store.saveUser(sampleUser(), QStringLiteral("session-value"))));

    QCOMPARE(m_stores->secrets().values.value(QStringLiteral("session")), QStringLiteral("session-value"));
    QCOMPARE(m_stores->secrets().values.value(QStringLiteral("csrf")), QStringLiteral("csrf-value"));
    // Secrets and the phone never reach the preference file.
    QSettings file(m_stores->preferenceFile(), QSettings::IniFormat);
    for (const char *key : {"session", "csrf", "phone", "csrf_token"})
        QVERIFY2(!file.contains(QLatin1String(key)), key);
    // A missing or non-numeric entry converts to 0, so this proves both that the timestamp exists
    // and that it is a number.
    QVERIFY(file.value(QStringLiteral("login_timestamp")).toLongLong() > 0);

    const std::optional<UserModel> user = await(store.getUser());
    QVERIFY(user);
    // The fallback -1 turns a missing id into a plain mismatch.
    QCOMPARE(user->id.value_or(-1), 42);
    QCOMPARE(user->fullName.value_or(QString()), QStringLiteral("Kim Min-ji"));
    QCOMPARE(user->email.value_or(QString()), QStringLiteral("minji@example.org"));
    QCOMPARE(user->role.value_or(QString()), QStringLiteral("user"));
    QCOMPARE(user->image.value_or(QString()), QStringLiteral("users/42.jpg"));
    QCOMPARE(user->isLoggedIn.value_or(false), true);
    QVERIFY(!user->phone);
    // The token is in the secret store at this point, yet the user record does not carry it.
    QVERIFY(!user->csrfToken);
}

void TestUserViewModel::userWithoutIdReadsBackAsZero()
{
    UserModel user = sampleUser();
    user.id.reset();
    UserViewModel store;
    QVERIFY(await(store.saveUser(user, QStringLiteral("s"))));
    // A missing id is stored as the text "null" and comes back as 0; the fallback -1 below tells
    // that 0 apart from no id at all.
    QCOMPARE(PreferenceStore::getString(QStringLiteral("id")).value_or(QString()), QStringLiteral("null"));
    QCOMPARE(await(store.getUser())->id.value_or(-1), 0);
}

void TestUserViewModel::longTextsAreKeptAsTheScreensShowThem()
{
    // A backend's 8 MB name and e-mail: the settings file keeps the lines the screens show.
    UserModel user = sampleUser();
    const QString name(8 * 1024 * 1024, QLatin1Char('N'));
    user.fullName = name;
    user.email = QString(1024 * 1024, QLatin1Char('e')) + QStringLiteral("@ovik.test");
    UserViewModel store;
    QVERIFY(await(store.saveUser(user, QStringLiteral("s"))));
    // The limit covers the whole file, so both the name of 8,388,608 characters and the e-mail of
    // over a million must have been cut.
    QVERIFY(QFileInfo(m_stores->preferenceFile()).size() < 4096);

    // A second view model has to take the texts from the stores, not from anything the saving one
    // still holds.
    UserViewModel reader;
    const std::optional<UserModel> read = await(reader.getUser());
    QVERIFY(read);
    QCOMPARE(read->fullName.value_or(QString()), DisplayText::clipped(name));
    QCOMPARE(read->email.value_or(QString()), DisplayText::clipped(*user.email));
    QCOMPARE(read->role.value_or(QString()), QStringLiteral("user"));
}

void TestUserViewModel::aFailedSaveLeavesNothing()
{
    // Makes the write of this one secret fail, so it must be set before the save.
    m_stores->secrets().failingKeys.insert(QStringLiteral("csrf"));
    UserViewModel store;
    QVERIFY(!await(store.saveUser(sampleUser(), QStringLiteral("s"))));
    // All or nothing: what was written before the failing entry is removed again.
    QVERIFY(!m_stores->secrets().values.contains(QStringLiteral("session")));
    QVERIFY(!PreferenceStore::contains(QStringLiteral("email")));
    QVERIFY(!PreferenceStore::contains(QStringLiteral("user_name")));
    QVERIFY(!PreferenceStore::contains(QStringLiteral("is_logged_in")));
    QVERIFY(!await(store.getUser()));
}

void TestUserViewModel::removeClearsEverythingOfOurs()
{
    UserViewModel store;
    QVERIFY(await(store.saveUser(sampleUser(), QStringLiteral("s"))));
    // saveUser() does not write this key, so its disappearance shows that removal clears the whole
    // preference store, not just the user's fields.
    QVERIFY(PreferenceStore::setString(QStringLiteral("unrelated_preference"), QStringLiteral("x")));
    QVERIFY(await(store.removeUser()));
    QVERIFY(!await(store.getUser()));
    QVERIFY(!PreferenceStore::contains(QStringLiteral("unrelated_preference")));
    QVERIFY(m_stores->secrets().values.isEmpty());
}

void TestUserViewModel::nothingStoredGivesNoUser()
{
    UserViewModel store;
    // Removing when nothing is stored counts as success.
    QVERIFY(await(store.removeUser()));
    QVERIFY(!await(store.getUser()));
}

void TestUserViewModel::clearingTouchesNoOtherFile()
{
    const QString neighbour = QFileInfo(m_stores->preferenceFile()).dir().filePath(QStringLiteral("other-app.ini"));
    {
        // The inner scope matters: QSettings writes pending changes when destroyed, so the
        // neighbouring file is complete before the view model clears anything.
        QSettings other(neighbour, QSettings::IniFormat);
        other.setValue(QStringLiteral("keep"), 1);
    }
    UserViewModel store;
    QVERIFY(await(store.saveUser(sampleUser(), QStringLiteral("s"))));
    QVERIFY(await(store.removeUser()));
    QSettings other(neighbour, QSettings::IniFormat);
    QCOMPARE(other.value(QStringLiteral("keep")).toInt(), 1);
}

void TestUserViewModel::storesAreReadOnceThenFollowItsOwnChanges()
{
    {
        // This instance is gone before the next one is built, so the user can reach the second
        // only through the stores.
        UserViewModel earlierRun;
        QVERIFY(await(earlierRun.saveUser(sampleUser(), QStringLiteral("s"))));
    }
    UserViewModel store;
    QCOMPARE(store.user()->fullName.value_or(QString()), QStringLiteral("Kim Min-ji"));
    // The record is read once: what is written past this store afterwards does not change it.
    QVERIFY(PreferenceStore::setString(QStringLiteral("user_name"), QStringLiteral("Written Elsewhere")));
    QCOMPARE(store.user()->fullName.value_or(QString()), QStringLiteral("Kim Min-ji"));

    UserModel next = sampleUser();
    next.fullName = QStringLiteral("Lee Ji-ho");
    // The earlier record had id 42, so reading 0 later shows that the save replaced the record
    // held in memory.
    next.id.reset();
    QVERIFY(await(store.saveUser(next, QStringLiteral("s2"))));
    // The saved user reads back as the stores give it: no phone or token, no id as 0.
    QCOMPARE(store.user()->fullName.value_or(QString()), QStringLiteral("Lee Ji-ho"));
    QCOMPARE(store.user()->id.value_or(-1), 0);
    QVERIFY(!store.user()->phone && !store.user()->csrfToken);
    QCOMPARE(store.user()->isLoggedIn.value_or(false), true);

    m_stores->secrets().failingKeys.insert(QStringLiteral("csrf"));
    QVERIFY(!await(store.saveUser(next, QStringLiteral("s3"))));
    // The failed save also drops the user saved just before; the view model does not fall back to
    // the earlier record.
    QVERIFY(!store.user());
    m_stores->secrets().failingKeys.clear();
    // Saving successfully again gives removeUser() something to remove; straight after the failed
    // save, the final check would pass without it.
    QVERIFY(await(store.saveUser(next, QStringLiteral("s4"))));
    QVERIFY(await(store.removeUser()));
    QVERIFY(!store.user());
}

OVIK_TEST_GUILESS_MAIN(TestUserViewModel)
#include "tst_user_view_model.moc"
