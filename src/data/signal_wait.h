#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// Awaits one signal of a sender, and ends at once, too, when the sender is destroyed first
// (it then never sends the signal) or, with a deadline, when that passes. `co_await` gives
// which of them came first. The handlers hold the wait's state weakly and the first to run
// ends it: one that comes later (a queued signal after the deadline) finds the wait ended,
// or gone with its coroutine, and does nothing.
enum class SignalWaitEnd { signalled, senderGone, timedOut };

template <typename Sender, typename Signal>
class SignalWait
{
public:
    using End = SignalWaitEnd;
    using Deadline = std::optional<std::chrono::milliseconds>;

    // A queued `type` resumes the coroutine on a later turn of the event loop, never inside the
    // sender's own emission; the sender's end always ends the wait at once, as a destroyed
    // sender has no later turn to wait for.
    SignalWait(Sender *sender, Signal signal, Qt::ConnectionType type = Qt::AutoConnection, Deadline deadline = {})
        : m_sender(sender)
        , m_signal(signal)
        , m_type(type)
        , m_deadline(deadline)
        , m_state(std::make_shared<State>())
    {
    }

    [[nodiscard]] bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        State &wait = *m_state;
        wait.waiting = waiting;
        const std::weak_ptr<State> state = m_state;
        wait.connections << QObject::connect(
            m_sender, m_signal, m_sender, [state] { end(state, End::signalled); }, m_type);
        wait.connections << QObject::connect(m_sender, &QObject::destroyed, [state] { end(state, End::senderGone); });
        if (m_deadline) {
            wait.timer.setSingleShot(true);
            wait.timer.setInterval(*m_deadline);
            wait.connections << QObject::connect(&wait.timer, &QTimer::timeout,
                                                 [state] { end(state, End::timedOut); });
            wait.timer.start();
        }
    }

    [[nodiscard]] End await_resume() const noexcept { return m_state->how; }

private:
    struct State
    {
        ~State()
        {
            for (const auto &connection : std::as_const(connections))
                QObject::disconnect(connection);
        }

        std::coroutine_handle<> waiting;
        End how = End::signalled;
        QList<QMetaObject::Connection> connections;
        QTimer timer;
    };

    static void end(const std::weak_ptr<State> &weak, End how)
    {
        // Held here: the resumed coroutine lets go of the awaiter, and with it of its own hold.
        const std::shared_ptr<State> state = weak.lock();
        if (!state || !state->waiting)
            return;
        state->how = how;
        std::exchange(state->waiting, {}).resume();
    }

    Sender *m_sender;
    Signal m_signal;
    Qt::ConnectionType m_type;
    Deadline m_deadline;
    std::shared_ptr<State> m_state;
};
