#pragma once

#include "utils/display_text.h"
#include "view_model/paged_list_model.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Roles of a RecordListModel that show one field of the record as it is, so a list's roles
// read as a table of names and fields. An absent optional text shows as "".
namespace RecordRoles {

inline QVariant shown(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

template<typename Value>
QVariant shown(const Value &value)
{
    return QVariant::fromValue(value);
}

template<typename Record, typename Value>
typename RecordListModel<Record>::Role field(const char *name, Value Record::*member)
{
    return {QByteArray(name), [member](const Record &record) { return shown(record.*member); }};
}

// A name or title from the backend, clipped to what a card shows; the record keeps it whole.
template<typename Record>
typename RecordListModel<Record>::Role clippedText(const char *name, QString Record::*member)
{
    return {QByteArray(name), [member](const Record &record) { return QVariant(DisplayText::clipped(record.*member)); }};
}

} // namespace RecordRoles
