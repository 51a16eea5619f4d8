#pragma once

#include <chrono>

// Pauses the product waits for. Tests shorten them; the product keeps the defaults.
class AppDelays
{
public:
    static constexpr std::chrono::milliseconds kSplashDefault{2000};
    static constexpr std::chrono::milliseconds kAfterRegistrationDefault{2000};

    // The splash's wait before the current-user check.
    [[nodiscard]] static std::chrono::milliseconds splash();
    // The pause between a successful registration's banner and the login page.
    [[nodiscard]] static std::chrono::milliseconds afterRegistration();

    static void setForTesting(std::chrono::milliseconds splash, std::chrono::milliseconds afterRegistration);
    static void reset();
};
