#pragma once

#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <string_view>

// Backend JSON keeps its key order: error extraction takes "the first value" of an
// object, and several request bodies are sent in a given key order.
using Json = nlohmann::ordered_json;

namespace JsonText {

// The deepest nesting a document may have. No real answer comes near it, and copying,
// printing or converting a deeper one recursively would exhaust the stack.
inline constexpr int kMaxDepth = 256;

// Parses JSON text. Throws FormatError with "Invalid JSON response from server" when the
// text is not JSON, or a message of its own when it nests deeper than kMaxDepth.
[[nodiscard]] Json parse(std::string_view text);
// The nesting depth of JSON text (0 for a scalar), counted without parsing; stops
// counting once past the limit.
[[nodiscard]] int nestingDepth(std::string_view text, int limit = kMaxDepth);

// A JSON value "turned into text": a string is itself, everything else its JSON form.
[[nodiscard]] QString toText(const Json &value);

[[nodiscard]] std::string toStd(const QString &text);
[[nodiscard]] QString fromStd(const std::string &text);

// Conversions at the QML boundary only.
[[nodiscard]] QVariant toVariant(const Json &value);
[[nodiscard]] Json fromVariant(const QVariant &value);

} // namespace JsonText
