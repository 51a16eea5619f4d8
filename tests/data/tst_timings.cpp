/*
 * Compares the waits held by Timings::current() with the durations the product is meant to have,
 * one row for each. The data function brings both sides to milliseconds and the test compares the
 * counts. Changing a listed wait in the product means changing its row here too.
 */
#include "data/timings.h"
#include "test_main.h"

#include <QTest>

using namespace std::chrono_literals;

// The product's own waits, as a run with no test override has them.
class TestTimings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productWaits_data();
    void productWaits();
};

void TestTimings::productWaits_data()
{
    QTest::addColumn<qint64>("inForce");
    QTest::addColumn<qint64>("real");
    // Only meaningful while no override is in force, because current() hands out whatever values
    // apply at that moment.
    const Timings &t = Timings::current();
    // Both parameters are milliseconds, so a literal such as 2s converts without loss to a count
    // of 2000, and a wait matches whichever unit it was written in.
    const auto row = [](const char *name, std::chrono::milliseconds inForce, std::chrono::milliseconds real) {
        QTest::newRow(name) << qint64(inForce.count()) << qint64(real.count());
    };
    row("splash", t.splash, 2s);
    row("after registration", t.afterRegistration, 2s);
    row("session request", t.request, 15s);
    row("login request", t.login, 10s);
    row("quiz media download", t.quizMediaDownload, 30s);
    row("quiz sound start", t.audioStart, 15s);
    row("catalogue search pause", t.catalogueSearchDebounce, 500ms);
    row("catalogue reload pause", t.catalogueReloadPause, 100ms);
    row("file sheet close", t.fileSheetClose, 600ms);
    row("quiz-set sheet close", t.quizSetSheetClose, 400ms);
    row("download stall", t.downloadStall, 30s);
    row("download progress shown", t.downloadProgress, 1s);
    row("formatter double tap", t.doubleTap, 300ms);
    row("formatter long press", t.longPress, 500ms);
    row("question upload", t.questionUpload, 30s);
    row("user search pause", t.userSearchDebounce, 500ms);
    row("user reload pause", t.userReloadPause, 100ms);
    row("user form close", t.userFormClose, 400ms);
    row("password sheet before sending", t.passwordBeforeSend, 150ms);
    row("password sheet close", t.passwordClose, 600ms);
    row("give-access search pause", t.accessSearchDebounce, 300ms);
    row("notice search pause", t.noticeSearchDebounce, 500ms);
}

void TestTimings::productWaits()
{
    QFETCH(qint64, inForce);
    QFETCH(qint64, real);
    QCOMPARE(inForce, real);
}

OVIK_TEST_GUILESS_MAIN(TestTimings)
#include "tst_timings.moc"
