#pragma once

#include <QVariant>

#include <optional>

// The QML value of an optional record field: the value itself, or undefined when absent.
template<typename T>
[[nodiscard]] QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
