#pragma once

#include "view_model/paged_list_model.h"

#include <QString>
#include <QVariant>

// The catalogue's lists as QML sees them. Every row has the role "record" (the record
// itself, whose fields and derived values QML reads as properties), "json" (its toJson
// map) and "name" (text, empty when absent).
template<typename Record>
[[nodiscard]] QList<typename RecordListModel<Record>::Role> catalogueRoles()
{
    return {
        {QByteArrayLiteral("json"), [](const Record &record) { return QVariant(record.toMap()); }},
        {QByteArrayLiteral("name"), [](const Record &record) { return QVariant(record.name.value_or(QString())); }},
    };
}

// The catalogue's local search: the record's name in lower case holds the (lower-cased)
// search text; an absent name counts as the empty text.
template<typename Record>
[[nodiscard]] bool nameMatches(const Record &record, const QString &search)
{
    return record.name.value_or(QString()).toLower().contains(search);
}
