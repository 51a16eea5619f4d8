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

// The map an answer with an empty body stands for: a success on 200 and 201 only.
[[nodiscard]] Json emptyBodyMap(int status);

// The response map of an answer, whatever its status. An empty body is read by
// emptyBodyMap. A body that is not JSON is a failure map, and bytes that do not decode
// throw FormatError; with `unreadable` given, both give that map instead.
[[nodiscard]] Json responseMap(const HttpReply &reply, const std::optional<Json> &unreadable = std::nullopt);

// The question upload's answer: a JSON object is the map as the backend wrote it, whatever
// the status; an empty body is read by emptyBodyMap; anything else is a failure map.
[[nodiscard]] Json uploadAnswer(const HttpReply &reply);

// A public list's answer: {"success": true, "data": the answer's "data" object} for a 200
// whose body is a JSON object, {"success": false} for any other status. Throws FormatError
// when a 200's body is not a JSON object.
[[nodiscard]] Json publicListAnswer(const HttpReply &reply);

} // namespace ApiReply
