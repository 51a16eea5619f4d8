#pragma once

#include "data/json.h"

// Turns any parsed backend answer and its HTTP status into the one response map that
// every caller tests: {"success": bool, "message": text, "data": payload (successes only)}.
// Never fails.
[[nodiscard]] Json normalizeApiResponse(const Json &body, int statusCode);
