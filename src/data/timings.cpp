#include "data/timings.h"

namespace {
Timings g_timings;
} // namespace

const Timings &Timings::current()
{
    return g_timings;
}

void Timings::setForTesting(const Timings &timings)
{
    g_timings = timings;
}
