#pragma once

#include "data/json.h"

// Turns any parsed backend answer and its HTTP status into the one response map that
// every caller tests: {"success": bool, "message": text, "data": payload (successes only)}.
// Never fails. The body is taken by value so that its payload moves into the map.
[[nodiscard]] Json normalizeApiResponse(Json body, int statusCode);

// True when a response map reports success ("success" is the boolean true).
[[nodiscard]] bool isSuccess(const Json &map);
