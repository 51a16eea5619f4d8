#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// Strict readers for record parsing: a value of the wrong type throws FormatError,
// which fails the whole record (and the page that held it). A number outside the 64-bit
// integer range where an integer is read is refused the same way.
namespace JsonFields {

// The object itself, or FormatError when the value is not an object.
const Json &object(const Json &value, const char *what);
// The object under `key`: an empty object when missing or null, FormatError for another type.
[[nodiscard]] Json objectOrEmpty(const Json &object, const char *key);

// Present with a text value.
[[nodiscard]] QString requiredText(const Json &object, const char *key);
// A text, or nothing when absent or null.
[[nodiscard]] std::optional<QString> optionalText(const Json &object, const char *key);
// Present with a whole-number JSON value (3, not 3.0).
[[nodiscard]] qint64 requiredInteger(const Json &object, const char *key);
// A whole-number JSON value, or nothing when absent or null.
[[nodiscard]] std::optional<qint64> optionalInteger(const Json &object, const char *key);
// Present with any number, truncated towards zero.
[[nodiscard]] qint64 requiredNumberAsInteger(const Json &object, const char *key);
// Any number truncated towards zero, or nothing when absent or null.
[[nodiscard]] std::optional<qint64> optionalNumberAsInteger(const Json &object, const char *key);
// Present with any number.
[[nodiscard]] double requiredNumber(const Json &object, const char *key);
// Present with a boolean value.
[[nodiscard]] bool requiredBool(const Json &object, const char *key);
// A boolean, or nothing when absent or null.
[[nodiscard]] std::optional<bool> optionalBool(const Json &object, const char *key);

} // namespace JsonFields
