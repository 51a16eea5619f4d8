#include "data/network/request_timeouts.h"

namespace {
std::chrono::milliseconds g_session = RequestTimeouts::kSessionDefault;
std::chrono::milliseconds g_login = RequestTimeouts::kLoginDefault;
} // namespace

std::chrono::milliseconds RequestTimeouts::session() { return g_session; }
std::chrono::milliseconds RequestTimeouts::login() { return g_login; }

void RequestTimeouts::setForTesting(std::chrono::milliseconds session, std::chrono::milliseconds login)
{
    g_session = session;
    g_login = login;
}

void RequestTimeouts::reset()
{
    g_session = kSessionDefault;
    g_login = kLoginDefault;
}
