#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// What drives the countdown: a periodic source of ticks. The product's source is a
// QTimer; tests drive the countdown by hand.
class QuizTickSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start(std::chrono::milliseconds period) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;

Q_SIGNALS:
    void tick();
};

// Ticks from a precise QTimer.
class TimerTickSource : public QuizTickSource
{
    Q_OBJECT

public:
    explicit TimerTickSource(QObject *parent = nullptr);

    void start(std::chrono::milliseconds period) override;
    void stop() override;
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }
    [[nodiscard]] std::chrono::milliseconds period() const { return m_timer.intervalAsDuration(); }

private:
    QTimer m_timer;
};

// The quiz countdown: 50 minutes whatever the quiz set's own duration, one tick a
// second. Each tick first announces the new time (remainingSecondsChanged, which the
// overview and the open question page show), then ticked(); the first tick that finds
// no time left stops the countdown and announces timeUp() instead, 3001 seconds after
// the start.
class QuizTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quiz overview makes the countdown")
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    Q_PROPERTY(QString formatted READ formatted NOTIFY remainingSecondsChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    static constexpr int kDurationSeconds = 3000;
    static constexpr std::chrono::milliseconds kTickPeriod{1000};

    explicit QuizTimer(QObject *parent = nullptr);
    // Takes the tick source (tests pass a manual one).
    explicit QuizTimer(std::unique_ptr<QuizTickSource> source, QObject *parent = nullptr);
    ~QuizTimer() override;

    // Does nothing while running.
    Q_INVOKABLE void start();
    // Keeps the remaining time.
    Q_INVOKABLE void stop();
    [[nodiscard]] bool isRunning() const;

    [[nodiscard]] int remainingSeconds() const { return m_remainingSeconds; }
    [[nodiscard]] QString formatted() const { return format(m_remainingSeconds); }
    // Minutes without a leading zero, ":", seconds as two digits: 3000 gives 50:00.
    [[nodiscard]] static QString format(int seconds);
    // 3000 minus the seconds left.
    [[nodiscard]] int elapsedSeconds() const { return kDurationSeconds - m_remainingSeconds; }

    [[nodiscard]] QuizTickSource *tickSource() const { return m_source.get(); }

Q_SIGNALS:
    void remainingSecondsChanged();
    void ticked();
    void timeUp();
    void runningChanged();

private:
    void onTick();

    std::unique_ptr<QuizTickSource> m_source;
    int m_remainingSeconds = kDurationSeconds;
};
