/*
 * Checks the banners that the Utils helpers put on a screen: which title and text a backend answer
 * gives, how success and error banners are timed, and what happens once the screen has closed. A
 * test calls a helper with the context of its TestScreen and then reads that screen's banner host,
 * so no request is sent. Each test builds its own screen, and nothing carries over between them.
 */
#include "test_main.h"
#include "test_support.h"
#include "utils/banner_host.h"
#include "utils/utils.h"

#include <QTest>

class TestUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showApiResponse_data();
    void showApiResponse();
    void bannerLooks();
    void closedScreenShowsNothing();
    void dismissRemovesOnlyThatBanner();
};

void TestUtils::showApiResponse_data()
{
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("success without message") << QByteArray(R"({"success":true})") << QStringLiteral("Success")
                                             << QStringLiteral("Operation successful");
    // A null message counts as a missing one, so the default text for a failure is shown.
    QTest::newRow("failure with null message") << QByteArray(R"({"success":false,"message":null})")
                                               << QStringLiteral("Error") << QStringLiteral("Operation failed");
    // Only a JSON true counts as success: the text "true" gives the Error title, while the message
    // is still taken from the answer.
    QTest::newRow("success as text is a failure") << QByteArray(R"({"success":"true","message":"hm"})")
                                                  << QStringLiteral("Error") << QStringLiteral("hm");
    QTest::newRow("no success key") << QByteArray(R"({"message":"x"})") << QStringLiteral("Error") << QStringLiteral("x");
    QTest::newRow("number message") << QByteArray(R"({"success":true,"message":12})") << QStringLiteral("Success")
                                    << QStringLiteral("12");
    // A message that is present but empty is kept, unlike the missing and null ones above, which
    // get a default text.
    QTest::newRow("empty message stays empty") << QByteArray(R"({"success":true,"message":""})")
                                               << QStringLiteral("Success") << QString();
    QTest::newRow("backend message") << QByteArray(R"({"success":true,"message":"Folder created"})")
                                     << QStringLiteral("Success") << QStringLiteral("Folder created");
}

void TestUtils::showApiResponse()
{
    QFETCH(QByteArray, map);
    QFETCH(QString, title);
    QFETCH(QString, message);
    TestScreen screen;
    Utils::showApiResponse(json(map.constData()), screen.context());
    QCOMPARE(screen.banners->banners().size(), 1);
    QCOMPARE(screen.banners->banners().first().title, title);
    QCOMPARE(screen.banners->banners().first().message, message);
}

void TestUtils::bannerLooks()
{
    TestScreen screen;
    Utils::showSuccessBanner(QStringLiteral("ok"), screen.context());
    Utils::showErrorBanner(QStringLiteral("bad"), screen.context());
    const auto &banners = screen.banners->banners();
    QCOMPARE(banners.size(), 2);
    QCOMPARE(banners[0].durationMs, 2000);
    QCOMPARE(banners[0].slideInMs, 500);
    QCOMPARE(banners[1].durationMs, 4000);
    QCOMPARE(banners[1].slideInMs, 2000);
    // Index 1 is the error banner, so its success role must read false through the model.
    QCOMPARE(screen.banners->data(screen.banners->index(1), BannerHost::SuccessRole).toBool(), false);
}

void TestUtils::closedScreenShowsNothing()
{
    TestScreen screen;
    // The guarded pointer is taken while the screen is open and used after it closes, like an
    // answer that arrives too late.
    QPointer<QObject> context(screen.context());
    screen.close();
    Utils::showApiResponse(json(R"({"success":false,"message":"late"})"), context);
    QCOMPARE(screen.banners->rowCount(), 0);
}

void TestUtils::dismissRemovesOnlyThatBanner()
{
    TestScreen screen;
    Utils::showSuccessBanner(QStringLiteral("one"), screen.context());
    Utils::showSuccessBanner(QStringLiteral("two"), screen.context());
    // Dismissal goes by id, not by look: both banners are successes, and the second must remain.
    screen.banners->dismiss(screen.banners->banners().first().id);
    QCOMPARE(screen.banners->rowCount(), 1);
    QCOMPARE(screen.banners->banners().first().message, QStringLiteral("two"));
}

OVIK_TEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
