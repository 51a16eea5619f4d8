#include "model/authoring/text_range.h"

#include "data/app_exception.h"

#include <cmath>
#include <limits>

namespace {

int offsetFrom(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        throw FormatError(QStringLiteral("A text range needs a numeric \"%1\"").arg(QString::fromLatin1(key)));
    if (it->is_number_integer()) {
        const bool tooLarge = it->is_number_unsigned()
            && it->get<quint64>() > quint64(std::numeric_limits<int>::max());
        const qint64 whole = tooLarge ? 0 : it->get<qint64>();
        if (tooLarge || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            throw FormatError(QStringLiteral("A text range offset is out of range"));
        return int(whole);
    }
    const double value = std::trunc(it->get<double>());
    // A value beyond int is no offset into any text; refusing it keeps the cast defined.
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw FormatError(QStringLiteral("A text range offset is out of range"));
    return int(value);
}

} // namespace

TextRange TextRange::fromJson(const Json &json)
{
    if (!json.is_object())
        throw FormatError(QStringLiteral("A text range must be an object"));
    return {offsetFrom(json, "start"), offsetFrom(json, "end")};
}

Json TextRange::toJson() const
{
    return Json{{"start", start}, {"end", end}};
}

QString TextRange::toString() const
{
    return QStringLiteral("TextRange(%1, %2)").arg(start).arg(end);
}
