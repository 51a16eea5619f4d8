#include "view_model/catalogue/catalogue_lists.h"

namespace {

template<typename Record>
QList<typename RecordListModel<Record>::Role> recordRoles()
{
    return {
        {QByteArrayLiteral("json"), [](const Record &record) { return QVariant(record.toMap()); }},
        {QByteArrayLiteral("name"), [](const Record &record) { return QVariant(record.name.value_or(QString())); }},
    };
}

} // namespace

FolderListModel::FolderListModel(QObject *parent)
    : RecordListModel<FolderModelv2>(recordRoles<FolderModelv2>(), parent)
{
}

FileListModel::FileListModel(QObject *parent)
    : RecordListModel<FileModel>(recordRoles<FileModel>(), parent)
{
}

QuizSetListModel::QuizSetListModel(QObject *parent)
    : RecordListModel<QuizSetModel>(recordRoles<QuizSetModel>(), parent)
{
}
