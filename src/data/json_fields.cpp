/*
 * Looks keys up in a JSON object and returns plain C++ values, refusing a wrong type with
 * FormatError instead of converting it. The scalar readers share one path: findField folds a
 * missing key and a null into one null pointer, the reader checks the type, and fail names the key
 * and what was found. The optional readers return on that null pointer before any type check,
 * while the required ones pass it on to fail.
 */
#include "data/json_fields.h"

#include "data/app_exception.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace JsonFields {

namespace {

// The pointer aims into the object, so it holds only while that object lives unchanged. On a value
// that is not an object find gives end(), so a required reader throws and an optional one reports
// nothing.
const Json *findField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A null pointer covers both a missing key and a null, so either reads as "got nothing". Numbers
// share one type name, so 3.0 read as an integer is reported as "got number".
[[noreturn]] void fail(const char *key, const char *expected, const Json *value)
{
    const QString found = value ? QString::fromUtf8(value->type_name()) : QStringLiteral("nothing");
    throw FormatError(QStringLiteral("Expected %1 for \"%2\", got %3")
                          .arg(QString::fromUtf8(expected), QString::fromUtf8(key), found));
}

// True for a whole number that fits in 64 signed bits (18446744073709551615 does not).
bool fitsInteger(const Json &value)
{
    // Tested first because is_number_integer is also true for unsigned values, and would let one
    // above 9223372036854775807 through to get<qint64>.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
    return value.is_number_integer();
}

// Any number truncated towards zero; nothing when it lies outside the 64-bit range.
std::optional<qint64> truncated(const Json &value)
{
    if (value.is_number_integer()) {
        if (!fitsInteger(value))
            return std::nullopt;
        return value.get<qint64>();
    }
    const double number = std::trunc(value.get<double>());
    // 2^63 is exact as a double; every double below it and at or above -2^63 converts.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. 3.9
    // gives 3 and -3.9 gives -3, while 9223372036854775808.0 equals the limit and gives nothing.
    if (!(number >= -limit && number < limit))
        return std::nullopt;
    return qint64(number);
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
    const Json *value = findField(object, key);
    if (!value || !value->is_string())
        fail(key, "a text", value);
    return JsonText::fromStd(value->get_ref<const std::string &>());
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "a text or null", value);
    return JsonText::fromStd(value->get_ref<const std::string &>());
}

qint64 requiredInteger(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value || !fitsInteger(*value))
        fail(key, "an integer", value);
    return value->get<qint64>();
}

std::optional<qint64> optionalInteger(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value)
        return std::nullopt;
    if (!fitsInteger(*value))
        fail(key, "an integer or null", value);
    return value->get<qint64>();
}

qint64 requiredNumberAsInteger(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    const std::optional<qint64> number = value && value->is_number() ? truncated(*value) : std::nullopt;
    if (!number)
        fail(key, "a number", value);
    return *number;
}

std::optional<qint64> optionalNumberAsInteger(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> number = value->is_number() ? truncated(*value) : std::nullopt;
    if (!number)
        fail(key, "a number or null", value);
    return *number;
}

double requiredNumber(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value || !value->is_number())
        fail(key, "a number", value);
    // An integer above 2^53 may be rounded here: 9007199254740993 comes back as 9007199254740992.
    return value->get<double>();
}

bool requiredBool(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value || !value->is_boolean())
        fail(key, "a boolean", value);
    return value->get<bool>();
}

std::optional<bool> optionalBool(const Json &object, const char *key)
{
    const Json *value = findField(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        fail(key, "a boolean or null", value);
    return value->get<bool>();
}

Json objectOrEmpty(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return Json::object();
    // Qualified because the parameter named object hides the function. The result is a copy, so it
    // does not depend on the input staying alive.
    return JsonFields::object(*it, key);
}

} // namespace JsonFields
