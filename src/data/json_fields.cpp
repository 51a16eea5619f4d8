#include "data/json_fields.h"

#include "data/app_exception.h"

#include <cmath>

namespace JsonFields {

namespace {

const Json *find(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void fail(const char *key, const char *expected, const Json *value)
{
    const QString found = value ? QString::fromUtf8(value->type_name()) : QStringLiteral("nothing");
    throw FormatError(QStringLiteral("Expected %1 for \"%2\", got %3")
                          .arg(QString::fromUtf8(expected), QString::fromUtf8(key), found));
}

qint64 truncated(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    return qint64(std::trunc(value.get<double>()));
}

} // namespace

const Json &object(const Json &value, const char *what)
{
    if (!value.is_object())
        throw FormatError(QStringLiteral("Expected an object for %1, got %2")
                              .arg(QString::fromUtf8(what), QString::fromUtf8(value.type_name())));
    return value;
}

QString requiredText(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || !value->is_string())
        fail(key, "a text", value);
    return JsonText::fromStd(value->get_ref<const std::string &>());
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "a text or null", value);
    return JsonText::fromStd(value->get_ref<const std::string &>());
}

qint64 requiredInteger(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || !value->is_number_integer())
        fail(key, "an integer", value);
    return value->get<qint64>();
}

std::optional<qint64> optionalInteger(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        fail(key, "an integer or null", value);
    return value->get<qint64>();
}

qint64 requiredNumberAsInteger(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || !value->is_number())
        fail(key, "a number", value);
    return truncated(*value);
}

std::optional<qint64> optionalNumberAsInteger(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        fail(key, "a number or null", value);
    return truncated(*value);
}

double requiredNumber(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || !value->is_number())
        fail(key, "a number", value);
    return value->get<double>();
}

bool requiredBool(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value || !value->is_boolean())
        fail(key, "a boolean", value);
    return value->get<bool>();
}

std::optional<bool> optionalBool(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        fail(key, "a boolean or null", value);
    return value->get<bool>();
}

} // namespace JsonFields
