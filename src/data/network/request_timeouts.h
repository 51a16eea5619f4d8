#pragma once

#include <chrono>

// How long the backend clients wait for an answer. Tests shorten them; the product
// always uses the defaults.
class RequestTimeouts
{
public:
    static constexpr std::chrono::milliseconds kSessionDefault{15000};
    static constexpr std::chrono::milliseconds kLoginDefault{10000};

    // GET, POST and PUT of the session client.
    [[nodiscard]] static std::chrono::milliseconds session();
    // The login request of the login client.
    [[nodiscard]] static std::chrono::milliseconds login();

    static void setForTesting(std::chrono::milliseconds session, std::chrono::milliseconds login);
    static void reset();
};
