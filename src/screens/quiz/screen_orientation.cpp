/*
 * Hands out the installed test form while one is set, else a shared desktop one made on first use.
 */
#include "screens/quiz/screen_orientation.h"

namespace {
ScreenOrientation *g_testOrientation = nullptr;
} // namespace

ScreenOrientation &ScreenOrientation::instance()
{
    static DesktopScreenOrientation desktop;
    return g_testOrientation ? *g_testOrientation : desktop;
}

void ScreenOrientation::setForTesting(ScreenOrientation *orientation)
{
    // Only the pointer is kept; null brings the desktop form back.
    g_testOrientation = orientation;
}
