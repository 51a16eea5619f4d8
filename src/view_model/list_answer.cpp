#include "view_model/list_answer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ListAnswer {

namespace {

qint64 integerPart(const Json &number)
{
    if (number.is_number_unsigned())
        return qint64(std::min<quint64>(number.get<quint64>(), quint64(std::numeric_limits<qint64>::max())));
    if (number.is_number_integer())
        return number.get<qint64>();
    const double value = std::trunc(number.get<double>());
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double past the range; anything from it on is the greatest value.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// The object under key, an empty object when absent or null, nothing when of another type.
std::optional<Json> objectOrEmpty(const Json &parent, const char *key)
{
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return Json::object();
    if (!it->is_object())
        return std::nullopt;
    return *it;
}

} // namespace

bool succeeded(const Json &answer)
{
    const auto it = answer.find("success");
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

void readPaging(const Json &answer, const char *block, const QList<PagingField> &fields, const QLoggingCategory &log,
                bool *complete)
{
    if (complete)
        *complete = false;
    std::optional<Json> source = objectOrEmpty(answer, "data");
    if (source && block)
        source = objectOrEmpty(*source, block);
    if (!source) {
        qCWarning(log) << "paging not read: the answer's data or paging block is not an object";
        return;
    }
    for (const PagingField &field : fields) {
        const auto it = source->find(field.key);
        if (it == source->end() || it->is_null())
            continue;
        if (!it->is_number()) {
            qCWarning(log) << "paging not read past" << field.key << ": not a number";
            return;
        }
        field.set(integerPart(*it));
    }
    if (complete)
        *complete = true;
}

} // namespace ListAnswer
