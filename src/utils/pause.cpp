#include "utils/pause.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

QCoro::Task<> pauseFor(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}
