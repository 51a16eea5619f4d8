#pragma once

#include <QTest>

#include <chrono>

// The waits of a test case that proves something does not happen: a request that must not be
// sent, a reload or a navigation that must not come, a sheet that must stay open. Such a wait
// proves nothing unless it outlasts what it waits out, so each says what that is and how many
// times over, and follows it when a test changes the timing.

// What no wait of ours holds back (a request, a message, a navigation) comes within a loopback
// round trip and the turns of the event loop after it.
inline constexpr std::chrono::milliseconds kLoopbackRoundTrip{50};

// A debounce that outlasts a few key presses typed with key events, each of which filters a
// list in the window, even in the instrumented build on a loaded machine: for a case that
// checks what holds after typing and before the debounced request.
inline constexpr std::chrono::milliseconds kTypingDebounce{1000};

// Waits `times` the given timing, then two round trips more for what it would start: a wait of
// the product in force (a debounce, a pause, a sheet's close delay, read from
// Timings::current()) or a delay scripted on the loopback server.
inline void waitPast(std::chrono::milliseconds timing, int times = 1)
{
    QTest::qWait(int((timing * times + 2 * kLoopbackRoundTrip).count()));
}

// Waits `times` round trips, where no timing of ours is at stake.
inline void waitRoundTrips(int times = 2)
{
    QTest::qWait(int((kLoopbackRoundTrip * times).count()));
}
