#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// The notice records' lenient scalar rule: a missing or null value is nothing, anything
// else is kept as its text (a number as its digits, a boolean as true or false).
namespace NoticeFields {

[[nodiscard]] inline std::optional<QString> text(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    return JsonText::toText(*it);
}

[[nodiscard]] inline Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(JsonText::toStd(*value)) : Json(nullptr);
}

} // namespace NoticeFields
