#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

// Resumes the awaiting coroutine after `duration` on the event loop (a banner's time on
// view before the screen moves on).
[[nodiscard]] QCoro::Task<> pauseFor(std::chrono::milliseconds duration);
