#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Optional form values handed over from QML, where undefined and null mean "absent".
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

// A whole number given as a number; anything else is absent.
[[nodiscard]] inline std::optional<qint64> optionalInteger(const QVariant &value)
{
    if (isAbsent(value))
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || value.typeId() == QMetaType::QString || number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}

} // namespace VariantFields
