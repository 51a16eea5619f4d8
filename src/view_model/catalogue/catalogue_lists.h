#pragma once

#include "model/catalogue/file_model.h"
#include "model/catalogue/folder_model_v2.h"
#include "model/catalogue/quiz_set_model.h"
#include "view_model/paged_list_model.h"

// The catalogue's lists as QML sees them. Every row has the role "record" (the record
// itself, whose fields and derived values QML reads as properties), "json" (its toJson
// map) and "name" (text, empty when absent).
class FolderListModel : public RecordListModel<FolderModelv2>
{
public:
    explicit FolderListModel(QObject *parent = nullptr);
};

class FileListModel : public RecordListModel<FileModel>
{
public:
    explicit FileListModel(QObject *parent = nullptr);
};

class QuizSetListModel : public RecordListModel<QuizSetModel>
{
public:
    explicit QuizSetListModel(QObject *parent = nullptr);
};

// The catalogue's local search: the record's name in lower case holds the (lower-cased)
// search text; an absent name counts as the empty text.
template<typename Record>
[[nodiscard]] bool nameMatches(const Record &record, const QString &search)
{
    return record.name.value_or(QString()).toLower().contains(search);
}
