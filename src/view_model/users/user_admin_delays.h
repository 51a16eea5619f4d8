#pragma once

#include <QtGlobal>

#include <chrono>

// The pauses of the user and access administration. The product keeps the defaults;
// tests shorten them.
class UserAdminDelays
{
public:
    struct Values
    {
        std::chrono::milliseconds searchDebounce{500};
        // Between a successful change and the reload of the user list.
        std::chrono::milliseconds reloadPause{100};
        // The user form stays open this long after its request and reload have finished.
        std::chrono::milliseconds formClose{400};
        // The password sheet drops the keyboard focus, waits, then shows its spinner...
        std::chrono::milliseconds passwordBeforeSend{150};
        // ...and closes this long after the change has been handled.
        std::chrono::milliseconds passwordClose{600};
    };

    [[nodiscard]] static const Values &values();
    static void setForTesting(const Values &values);
    static void reset();
};
