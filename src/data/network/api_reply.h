#pragma once

#include "data/json.h"
#include "data/network/http_transport.h"

#include <optional>

// Reading a backend answer: the one place that turns a reply's body into JSON, and its
// status and body into the response map every caller tests (see normalizeApiResponse).
namespace ApiReply {

// JSON answers are read up to this size; a larger one fails its request.
inline constexpr qint64 kMaxJsonBytes = 32LL * 1024 * 1024;

// The body parsed as JSON, or nothing when it is empty. Throws FormatError when its bytes
// do not decode, when it is not JSON, or when it nests too deeply.
[[nodiscard]] std::optional<Json> parseBody(const HttpReply &reply);

// The response map of an answer, whatever its status. An empty body is a success on 200
// and 201 only; a body that is not JSON is a failure map. Bytes that do not decode throw
// FormatError.
[[nodiscard]] Json responseMap(const HttpReply &reply);

} // namespace ApiReply
