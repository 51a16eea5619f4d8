/*
 * Converts between JSON text, Json values, QString and QVariant. Text comes in through parse,
 * which measures the nesting before the real parser runs and reports both kinds of failure as
 * FormatError. The two variant conversions call themselves once per nested level, so for parsed
 * values the depth limit also bounds their recursion. Strings cross between Qt and the standard
 * library as UTF-8.
 */
#include "data/json.h"

#include "data/app_exception.h"

#include <QVariantList>
#include <algorithm>
#include <QVariantMap>

namespace JsonText {

// Counts open brackets without parsing, skipping those inside strings: [{"a":"["}] has depth 2. It
// stops at the first level past the limit, so the result is exact only up to the limit; beyond
// that it just says "too deep".
int nestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and the brackets after it still count as text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

Json parse(std::string_view text)
{
    if (nestingDepth(text) > kMaxDepth)
        throw FormatError(QStringLiteral("The server's answer is nested more than %1 levels deep").arg(kMaxDepth));
    // With exceptions turned off, the parser marks bad input as discarded, which becomes the
    // FormatError callers catch.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        throw FormatError(QStringLiteral("Invalid JSON response from server"));
    return parsed;
}

QString toText(const Json &value)
{
    // A string is given without quotes or escapes, so the text "5" and the number 5 look the same
    // in the result.
    if (value.is_string())
        return fromStd(value.get_ref<const std::string &>());
    // Writes one compact line. Invalid UTF-8 inside a string is replaced, where the library's
    // default would throw.
    return fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

QString fromStd(const std::string &text)
{
    // Passing the size keeps text after an embedded zero byte.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QVariant toVariant(const Json &value)
{
    // The parser stores whole numbers without a minus sign as unsigned, so 5 becomes a quint64 and
    // -5 a qint64. Keeping the two apart preserves values above the signed range.
    switch (value.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return QVariant::fromValue<qint64>(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QVariant::fromValue<quint64>(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return fromStd(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const auto &element : value)
            list.append(toVariant(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(fromStd(it.key()), toVariant(it.value()));
        return map;
    }
    default:
        return {};
    }
}

Json fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return toStd(value.toString());
    case QMetaType::QVariantList:
    // toList() also turns a string list into variants, so both kinds share this loop.
    case QMetaType::QStringList: {
        Json array = Json::array();
        for (const QVariant &element : value.toList())
            array.push_back(fromVariant(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object[toStd(it.key())] = fromVariant(it.value());
        return object;
    }
    default:
        // Types not listed above are tried as a map, then as a list, and go round again in that
        // form: a QVariantHash comes back as a QVariantMap. What fits neither is stored as its
        // text, which is empty if the type has none.
        if (value.canConvert<QVariantMap>())
            return fromVariant(value.toMap());
        if (value.canConvert<QVariantList>())
            return fromVariant(value.toList());
        return toStd(value.toString());
    }
}

} // namespace JsonText
