#include "utils/app_delays.h"

namespace {
std::chrono::milliseconds g_splash = AppDelays::kSplashDefault;
std::chrono::milliseconds g_afterRegistration = AppDelays::kAfterRegistrationDefault;
} // namespace

std::chrono::milliseconds AppDelays::splash() { return g_splash; }
std::chrono::milliseconds AppDelays::afterRegistration() { return g_afterRegistration; }

void AppDelays::setForTesting(std::chrono::milliseconds splash, std::chrono::milliseconds afterRegistration)
{
    g_splash = splash;
    g_afterRegistration = afterRegistration;
}

void AppDelays::reset()
{
    g_splash = kSplashDefault;
    g_afterRegistration = kAfterRegistrationDefault;
}
