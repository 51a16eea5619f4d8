/*
 * Checks the quiz countdown without waiting for real time. A hand-driven tick source is given to
 * the timer, and the tests fire ticks in bulk and read the remaining time and the signals. The
 * final test uses the timer's default source instead and checks its period without letting it run.
 */
#include "screens/quiz/quiz_timer.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Ticks only when the test says so.
class ManualTickSource : public QuizTickSource
{
public:
    void start(std::chrono::milliseconds period) override
    {
        m_active = true;
        m_period = period;
    }
    // Only lowers the flag. fire() does not look at it, so a test can still send ticks after a
    // stop and check that the timer ignores them.
    void stop() override { m_active = false; }
    [[nodiscard]] bool isActive() const override { return m_active; }
    void fire(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Q_EMIT tick();
    }
    // Only recorded; ticks come from fire(), whatever period was asked for.
    std::chrono::milliseconds m_period{0};

private:
    bool m_active = false;
};

} // namespace

class TestQuizTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void countsDownToTimeUpAfter3001Ticks();
    void startWhileRunningDoesNothing();
    void stopKeepsTheRemainingTime();
    void listenersHearTheTimeBeforeTheTick();
    void productValues();
};

void TestQuizTimer::format_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("full time") << 3000 << u"50:00"_s;
    QTest::newRow("one second gone") << 2999 << u"49:59"_s;
    QTest::newRow("under a minute has no leading zero") << 59 << u"0:59"_s;
    QTest::newRow("seconds padded") << 605 << u"10:05"_s;
    QTest::newRow("zero") << 0 << u"0:00"_s;
    // 3665 seconds are 61 * 60 + 5, and the minutes simply grow past 59.
    QTest::newRow("minutes beyond an hour are not wrapped") << 3665 << u"61:05"_s;
}

void TestQuizTimer::format()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(QuizTimer::format(seconds), text);
}

void TestQuizTimer::countsDownToTimeUpAfter3001Ticks()
{
    auto source = std::make_unique<ManualTickSource>();
    // The raw pointer is taken before the source is moved into the timer, which owns it from then
    // on; it is valid only while the timer lives.
    ManualTickSource *ticks = source.get();
    QuizTimer timer(std::move(source));
    QSignalSpy ticked(&timer, &QuizTimer::ticked);
    QSignalSpy timeUp(&timer, &QuizTimer::timeUp);
    QCOMPARE(timer.formatted(), u"50:00"_s);
    timer.start();
    QVERIFY(timer.isRunning());

    ticks->fire();
    QCOMPARE(timer.formatted(), u"49:59"_s);
    // With the first tick this makes 2999, leaving one second of the 3000.
    ticks->fire(2998);
    QCOMPARE(timer.formatted(), u"0:01"_s);
    // Tick 3000 reaches zero but does not end the countdown: it still counts as a tick, and the
    // timer keeps running.
    ticks->fire();
    QCOMPARE(timer.formatted(), u"0:00"_s);
    QCOMPARE(timer.remainingSeconds(), 0);
    QCOMPARE(ticked.count(), 3000);
    QCOMPARE(timeUp.count(), 0);
    QVERIFY(timer.isRunning());

    // Tick 3001 finds no time left, so it reports time up instead of another tick and stops the
    // timer. Elapsed time stays at 3000.
    ticks->fire();
    QCOMPARE(timeUp.count(), 1);
    QCOMPARE(ticked.count(), 3000);
    QVERIFY(!timer.isRunning());
    QCOMPARE(timer.elapsedSeconds(), 3000);

    // A stopped countdown ignores stray ticks and never times up twice.
    ticks->fire(5);
    QCOMPARE(timeUp.count(), 1);
    QCOMPARE(timer.remainingSeconds(), 0);
}

void TestQuizTimer::startWhileRunningDoesNothing()
{
    auto source = std::make_unique<ManualTickSource>();
    ManualTickSource *ticks = source.get();
    QuizTimer timer(std::move(source));
    QSignalSpy running(&timer, &QuizTimer::runningChanged);
    timer.start();
    ticks->fire(10);
    timer.start();
    // The second start neither announces a change nor resets the clock: 3000 - 10 = 2990 remain.
    QCOMPARE(running.count(), 1);
    QCOMPARE(timer.remainingSeconds(), 2990);
}

void TestQuizTimer::stopKeepsTheRemainingTime()
{
    auto source = std::make_unique<ManualTickSource>();
    ManualTickSource *ticks = source.get();
    QuizTimer timer(std::move(source));
    timer.start();
    ticks->fire(605);
    timer.stop();
    QVERIFY(!timer.isRunning());
    QCOMPARE(timer.elapsedSeconds(), 605);
    // Ticks after the stop are dropped: 3000 - 605 = 2395 seconds, which is 39:55.
    ticks->fire(3);
    QCOMPARE(timer.formatted(), u"39:55"_s);
    // Starting again resumes from the kept time, so the next tick makes 606 elapsed and not 1.
    timer.start();
    ticks->fire();
    QCOMPARE(timer.elapsedSeconds(), 606);
}

void TestQuizTimer::listenersHearTheTimeBeforeTheTick()
{
    auto source = std::make_unique<ManualTickSource>();
    ManualTickSource *ticks = source.get();
    QuizTimer timer(std::move(source));
    QStringList order;
    // The time is read inside the handler, which shows that the new value is already set when the
    // signal goes out.
    connect(&timer, &QuizTimer::remainingSecondsChanged, this, [&] { order.append(u"time "_s + timer.formatted()); });
    connect(&timer, &QuizTimer::ticked, this, [&] { order.append(u"tick"_s); });
    connect(&timer, &QuizTimer::timeUp, this, [&] { order.append(u"time up"_s); });
    timer.start();
    ticks->fire(3001);
    QCOMPARE(order.mid(0, 2), QStringList({u"time 49:59"_s, u"tick"_s}));
    // The last tick announces the unchanged 0:00 once more before time up, so listeners see "time
    // 0:00" twice.
    QCOMPARE(order.mid(order.size() - 4),
             QStringList({u"time 0:00"_s, u"tick"_s, u"time 0:00"_s, u"time up"_s}));
}

void TestQuizTimer::productValues()
{
    QuizTimer timer;
    QCOMPARE(timer.remainingSeconds(), 3000);
    // The cast confirms that a timer built without arguments brings its own real-time source.
    auto *source = qobject_cast<TimerTickSource *>(timer.tickSource());
    QVERIFY(source);
    timer.start();
    QCOMPARE(source->period(), std::chrono::milliseconds(1000));
    QVERIFY(timer.isRunning());
    timer.stop();
}

OVIK_TEST_GUILESS_MAIN(TestQuizTimer)
#include "tst_quiz_timer.moc"
