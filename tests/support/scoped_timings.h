#pragma once

#include "data/timings.h"

#include <concepts>

// Puts other waits in force for its lifetime, then restores those it found: the way a
// test shortens (or stretches) the product's waits within one case. Either whole waits,
// ScopedTimings(Timings{.login = 200ms}), or a change to those in force,
// ScopedTimings([](Timings &t) { t.login = 200ms; }).
class ScopedTimings
{
public:
    explicit ScopedTimings(const Timings &timings)
        : m_previous(Timings::current())
    {
        Timings::setForTesting(timings);
    }
    template<std::invocable<Timings &> Change>
    explicit ScopedTimings(Change change)
        : m_previous(Timings::current())
    {
        Timings changed = m_previous;
        change(changed);
        Timings::setForTesting(changed);
    }
    ~ScopedTimings() { Timings::setForTesting(m_previous); }
    ScopedTimings(const ScopedTimings &) = delete;
    ScopedTimings &operator=(const ScopedTimings &) = delete;

private:
    Timings m_previous;
};
