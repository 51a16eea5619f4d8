#pragma once

#include "data/json.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>

// Reading the answers of the paged lists: their paging numbers and their items.
namespace ListAnswer {

// The answer's "success" is the boolean true.
[[nodiscard]] bool succeeded(const Json &answer);

// A paging block read key by key: each present number sets its field (integer part, in 64
// bits), an absent or null key leaves it. The first value of another type, or a block that
// is not an object, stops the reading there (logged); fields set before it keep their values.
struct PagingField
{
    const char *key;
    std::function<void(qint64)> set;
};
// A null block reads the fields from data itself. complete, when given, tells whether every
// field could be read.
void readPaging(const Json &answer, const char *block, const QList<PagingField> &fields, const QLoggingCategory &log,
                bool *complete = nullptr);

// The items under data.<key> when data is an object holding that list, or data itself
// when it is a list and bareListAllowed; else none. One item that is not an object or
// fails its record empties the whole page (logged).
template<typename Record>
[[nodiscard]] QList<Record> records(const Json &answer, const char *key, bool bareListAllowed,
                                    const QLoggingCategory &log)
{
    const auto data = answer.find("data");
    if (data == answer.end())
        return {};
    const Json *items = nullptr;
    if (data->is_object()) {
        const auto list = data->find(key);
        if (list != data->end() && list->is_array())
            items = &*list;
    } else if (data->is_array() && bareListAllowed) {
        items = &*data;
    }
    if (!items)
        return {};
    QList<Record> result;
    result.reserve(qsizetype(items->size()));
    try {
        for (const Json &item : *items)
            result.append(Record::fromJson(item));
    } catch (const std::exception &error) {
        qCWarning(log) << "page dropped, an item did not parse:" << error.what();
        return {};
    }
    return result;
}

} // namespace ListAnswer
