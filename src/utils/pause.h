#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

namespace Utils {

// Resumes the awaiting coroutine after `duration` on the event loop (a banner's time on
// view before the screen moves on).
[[nodiscard]] QCoro::Task<> pause(std::chrono::milliseconds duration);

} // namespace Utils
