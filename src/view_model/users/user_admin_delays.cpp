/*
 * Keeps one process-wide set of pauses, which can be replaced and later put back to its defaults.
 */
#include "view_model/users/user_admin_delays.h"

namespace {
UserAdminDelays::Values g_values;
} // namespace

const UserAdminDelays::Values &UserAdminDelays::values() { return g_values; }

void UserAdminDelays::setForTesting(const Values &values) { g_values = values; }

void UserAdminDelays::reset() { g_values = Values{}; }
