#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

// A 1 ms timer on the event loop that notes how late each beat came: the longest gap between
// two beats is the longest time the loop went without turning. It beats from construction on;
// restart() forgets what came before, beatNow() counts the time since the last beat as a gap
// (for a blocking call the timer could not interrupt).
class Heartbeat
{
public:
    Heartbeat()
    {
        m_clock.start();
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(1);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { beatNow(); });
        m_beat.start();
    }

    void restart()
    {
        m_last = m_clock.elapsed();
        m_longest = 0;
    }

    void beatNow()
    {
        const qint64 now = m_clock.elapsed();
        if (onGap)
            onGap(now - m_last, now);
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    // Called with each gap and the time it ended (milliseconds since construction), if set.
    std::function<void(qint64 gap, qint64 endedAt)> onGap;

    // The longest gap so far, in milliseconds.
    [[nodiscard]] qint64 longest() const { return m_longest; }
    // Milliseconds since construction.
    [[nodiscard]] qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
    QTimer m_beat;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
