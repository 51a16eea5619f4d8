#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>

// Optional form values handed over from QML, where undefined and null mean "absent", and
// handed back.
namespace VariantFields {

[[nodiscard]] inline bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

[[nodiscard]] inline std::optional<QString> optionalText(const QVariant &value)
{
    if (isAbsent(value))
        return std::nullopt;
    return value.toString();
}

// A whole number given as a number; anything else is absent. An integer is taken as it is;
// a real number only when it is whole and inside the 64-bit range (2^63 and beyond, which a
// count of 2^63-1 becomes as a JavaScript number, are refused, never cast).
[[nodiscard]] inline std::optional<qint64> optionalInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // 2^63 is exact as a double; every whole double below it and at or above -2^63 converts.
        constexpr double limit = 9223372036854775808.0;
        if (!(number >= -limit && number < limit) || number != std::trunc(number))
            return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}

// The other way, a value for QML: undefined when absent.
template<typename T>
[[nodiscard]] QVariant fromOptional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace VariantFields
