#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// JSON values of optional record fields, null when absent.
namespace RecordJson {

[[nodiscard]] inline Json value(const std::optional<QString> &text)
{
    return text ? Json(JsonText::toStd(*text)) : Json(nullptr);
}

[[nodiscard]] inline Json value(const std::optional<qint64> &number)
{
    return number ? Json(*number) : Json(nullptr);
}

[[nodiscard]] inline Json value(const std::optional<bool> &flag)
{
    return flag ? Json(*flag) : Json(nullptr);
}

} // namespace RecordJson
