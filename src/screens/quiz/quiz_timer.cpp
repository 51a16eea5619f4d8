/*
 * Counts the quiz time down by one second for each tick of its source. Whether it runs is not
 * stored here but asked of the source, so the two cannot disagree. Starting does not refill the
 * time: after a stop it goes on from what was left.
 */
#include "screens/quiz/quiz_timer.h"

TimerTickSource::TimerTickSource(QObject *parent)
    : QuizTickSource(parent)
{
    // A coarse timer, Qt's default, may be off by 5 %, or 50 ms in each second.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &QuizTickSource::tick);
}

void TimerTickSource::start(std::chrono::milliseconds period)
{
    m_timer.start(period);
}

void TimerTickSource::stop()
{
    m_timer.stop();
}

QuizTimer::QuizTimer(QObject *parent)
    : QuizTimer(std::make_unique<TimerTickSource>(), parent)
{
}

QuizTimer::QuizTimer(std::unique_ptr<QuizTickSource> source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{
    connect(m_source.get(), &QuizTickSource::tick, this, &QuizTimer::onTick);
}

QuizTimer::~QuizTimer() = default;

void QuizTimer::start()
{
    // Starting an active timer again would begin its current second anew.
    if (isRunning())
        return;
    m_source->start(kTickPeriod);
    Q_EMIT runningChanged();
}

void QuizTimer::stop()
{
    const bool wasRunning = isRunning();
    m_source->stop();
    if (wasRunning)
        Q_EMIT runningChanged();
}

bool QuizTimer::isRunning() const
{
    return m_source->isActive();
}

QString QuizTimer::format(int seconds)
{
    // 125 seconds give 2:05.
    return QString::number(seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void QuizTimer::onTick()
{
    // A tick that arrives after stop() must not take a second.
    if (!isRunning())
        return;
    if (m_remainingSeconds < 1) {
        // Stopped first, so handlers of the signals below already find it not running.
        stop();
        Q_EMIT remainingSecondsChanged();
        Q_EMIT timeUp();
        return;
    }
    --m_remainingSeconds;
    Q_EMIT remainingSecondsChanged();
    Q_EMIT ticked();
}
