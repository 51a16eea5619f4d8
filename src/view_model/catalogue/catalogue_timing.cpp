#include "view_model/catalogue/catalogue_timing.h"

namespace {
CatalogueTiming::Delays g_delays;
} // namespace

const CatalogueTiming::Delays &CatalogueTiming::delays()
{
    return g_delays;
}

void CatalogueTiming::setForTesting(const Delays &delays)
{
    g_delays = delays;
}

void CatalogueTiming::reset()
{
    g_delays = Delays{};
}
