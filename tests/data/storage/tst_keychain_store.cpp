#include "data/storage/keychain_credential_store.h"
#include "test_main.h"
#include "test_support.h"

#include <QDateTime>
#include <QTest>

// Runs against the session's real secret service (a private D-Bus session with an
// unlocked gnome-keyring in CI). Skips only when no secret service can be reached.
class TestKeychainStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writeReadRemove();
    void missingKeyReadsAsNothing();

private:
    std::unique_ptr<KeychainCredentialStore> m_store;
    QString m_key;
};

void TestKeychainStore::initTestCase()
{
    // A service name of its own, so the test never touches the application's entries.
    m_store = std::make_unique<KeychainCredentialStore>(QStringLiteral("OVIK APP tests"));
    m_key = QStringLiteral("probe-%1").arg(QDateTime::currentMSecsSinceEpoch());
    if (!await(m_store->write(m_key, QStringLiteral("probe")))) {
        // The test command starts a keyring and says so; there a failure is a failure.
        if (qEnvironmentVariableIsSet("OVIK_EXPECT_KEYRING"))
            QFAIL("the keyring started for this test run does not accept secrets");
        QSKIP("no secret service is available on this session bus");
    }
    QVERIFY(await(m_store->remove(m_key)));
}

void TestKeychainStore::writeReadRemove()
{
    const QString secret = QStringLiteral("OVIK_SESSION value = with \u00E9 and \uD55C");
    QVERIFY(await(m_store->write(m_key, secret)));
    QCOMPARE(await(m_store->read(m_key)).value_or(QString()), secret);
    QVERIFY(await(m_store->write(m_key, QStringLiteral("second"))));
    QCOMPARE(await(m_store->read(m_key)).value_or(QString()), QStringLiteral("second"));
    QVERIFY(await(m_store->remove(m_key)));
    QVERIFY(!await(m_store->read(m_key)));
}

void TestKeychainStore::missingKeyReadsAsNothing()
{
    QVERIFY(!await(m_store->read(QStringLiteral("never-written"))));
    QVERIFY(await(m_store->remove(QStringLiteral("never-written"))));
}

OVIK_TEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
