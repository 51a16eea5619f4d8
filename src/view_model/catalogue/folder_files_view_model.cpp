#include "view_model/catalogue/folder_files_view_model.h"

#include "data/app_exception.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/utils.h"
#include "view_model/catalogue/picked_icon.h"
#include "view_model/list_answer.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using FileList = CatalogueList<FileModel, FileListModel>;

void readFilePaging(const Json &answer, FileList::Loader &list, const QLoggingCategory &log)
{
    ListAnswer::readPaging(answer, "pagination",
                           {{"total_items", [&list](qint64 value) { list.total = value; }},
                            {"total_pages",
                             [&list](qint64 value) {
                                 if (value > 0)
                                     list.lastPage = value;
                             }}},
                           log);
}

// A file's own URL: its edit and its delete.
QString fileUrl(qint64 fileId)
{
    return UrlBuilder::api({QStringLiteral("files"), QString::number(fileId)});
}

qint64 fileIdOf(const FileModel &file)
{
    if (!file.id)
        throw FormatError(QStringLiteral("the file has no id"));
    return *file.id;
}

} // namespace

FolderFilesViewModel::FolderFilesViewModel(QObject *parent)
    : QObject(parent)
    , m_list({.itemsKey = "files",
              .bareListAllowed = true,
              .readPaging = readFilePaging,
              .countsPages = true,
              .pageSize = kPageSize,
              .pageUrl = [this](qint64 folderId, qint64 page) { return buildUrl(folderId, page); },
              .loadError = QStringLiteral("Error fetching files: "),
              .nextPageError = QStringLiteral("Error loading more files: "),
              .searchReloads = true},
             m_log, [this] { Q_EMIT changed(); })
    , m_form(QString(), m_log, [this] { notify(); })
    , m_changes(m_list, [this] { notify(); })
{
}

FolderFilesViewModel::~FolderFilesViewModel() = default;

QString FolderFilesViewModel::buildUrl(qint64 folderId, qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
    };
    UrlBuilder::appendSearch(query, m_list.loader().search());
    return UrlBuilder::withQuery(FileEndpoints::folderFiles(folderId), query);
}

QString FolderFilesViewModel::nameWithoutExtension(const QString &fileName)
{
    static const QRegularExpression lastExtension(QStringLiteral("\\.[^.]+$"));
    QString name = fileName;
    name.remove(lastExtension);
    return name;
}

// ---- QML entry points ----

QCoro::QmlTask FolderFilesViewModel::fetchFiles(QObject *context, qint64 folderId, bool refresh)
{
    return fetchFilesAsync(context, folderId, refresh);
}

QCoro::QmlTask FolderFilesViewModel::fetchNextPage(QObject *context, qint64 folderId)
{
    return fetchNextPageAsync(context, folderId);
}

QCoro::QmlTask FolderFilesViewModel::uploadFile(QObject *context, qint64 folderId)
{
    return uploadFileAsync(context, folderId);
}

QCoro::QmlTask FolderFilesViewModel::editFile(QObject *context, const FileModel &file, qint64 folderId)
{
    return editFileAsync(context, file, folderId);
}

QCoro::QmlTask FolderFilesViewModel::changeStatus(QObject *context, const FileModel &file, qint64 folderId,
                                                  const QString &status)
{
    return changeStatusAsync(context, file, folderId, status);
}

QCoro::QmlTask FolderFilesViewModel::deleteFile(QObject *context, const FileModel &file, qint64 folderId)
{
    return deleteFileAsync(context, file, folderId);
}

void FolderFilesViewModel::searchFiles(const QString &text)
{
    m_list.setSearch(text);
    notify();
}

// ---- form ----

void FolderFilesViewModel::pickFile(const QUrl &picked)
{
    const QString path = PickedIcon::localPath(picked);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile()) {
        qCWarning(m_log) << "picked file is not a readable file";
        return;
    }
    m_selectedFile = PickedFile{info.absoluteFilePath(), info.fileName(), info.size()};
    if (!m_form.name() || m_form.name()->isEmpty())
        m_form.setName(nameWithoutExtension(info.fileName()));
    notify();
}

void FolderFilesViewModel::pickIcon(const QUrl &picked)
{
    m_form.pickIcon(picked);
}

void FolderFilesViewModel::setFileName(const QString &text)
{
    // Kept as typed: the field shows it back under the cursor; the name goes trimmed.
    m_form.setName(text);
    notify();
}

void FolderFilesViewModel::forgetSelection()
{
    m_selectedFile.reset();
    m_form.forgetIconCopy();
}

void FolderFilesViewModel::clearSelectedFile()
{
    forgetSelection();
    m_form.setName(std::nullopt);
    m_list.cancelSearchReload();
    notify();
}

void FolderFilesViewModel::clearSelectionOnly()
{
    forgetSelection();
    notify();
}

// ---- changes ----

QCoro::Task<bool> FolderFilesViewModel::uploadFileAsync(QObject *context, qint64 folderId)
{
    co_return co_await sendFile(context, Change::Upload, std::nullopt, folderId);
}

QCoro::Task<bool> FolderFilesViewModel::editFileAsync(QObject *context, FileModel file, qint64 folderId)
{
    co_return co_await sendFile(context, Change::Edit, file.id, folderId);
}

QCoro::Task<bool> FolderFilesViewModel::sendFile(QObject *context, Change change, std::optional<qint64> fileId,
                                                 qint64 folderId)
{
    if (change == Change::Upload && !m_selectedFile) {
        Utils::showErrorBanner(QStringLiteral("Please select a file first"), context);
        co_return false;
    }
    const QString name = m_form.trimmedName();
    if (name.isEmpty()) {
        Utils::showErrorBanner(QStringLiteral("Please enter a file name"), context);
        co_return false;
    }
    const QString prefix = change == Change::Upload ? QStringLiteral("Error uploading file: ")
                                                    : QStringLiteral("Error editing file: ");
    const ChangeRunner::Send send = [this, change, fileId, folderId, name](NetworkApiService &api) {
        Json fields = Json::object();
        QString url;
        if (change == Change::Upload) {
            fields["folder_id"] = JsonText::toStd(QString::number(folderId));
            url = UrlBuilder::api({QStringLiteral("files"), QStringLiteral("upload")});
        } else {
            if (!fileId)
                throw FormatError(QStringLiteral("the file has no id"));
            url = fileUrl(*fileId);
        }
        fields["name"] = JsonText::toStd(name);
        // Named first: GCC 12 mishandles conditional temporaries in a coroutine call's arguments.
        std::optional<QString> pickedName;
        std::optional<QString> pickedPath;
        if (m_selectedFile) {
            pickedName = m_selectedFile->name;
            pickedPath = m_selectedFile->path;
        }
        return api.postFileMultipart(url, std::move(fields), m_form.iconFile(), std::move(pickedName),
                                     std::move(pickedPath));
    };
    const std::function<void()> forgetForm = [this] { clearSelectedFile(); };
    co_return co_await m_changes.run(context, folderId, prefix, send, forgetForm);
}

QCoro::Task<bool> FolderFilesViewModel::changeStatusAsync(QObject *context, FileModel file, qint64 folderId,
                                                          QString status)
{
    Json body = Json::object();
    body["status"] = JsonText::toStd(status);
    return m_changes.run(context, folderId, QStringLiteral("Error changing file status: "),
                         [file, body](NetworkApiService &api) {
                             return api.getPostApiResponse(FileEndpoints::changeStatus(fileIdOf(file)), body);
                         });
}

QCoro::Task<bool> FolderFilesViewModel::deleteFileAsync(QObject *context, FileModel file, qint64 folderId)
{
    return m_changes.run(context, folderId, QStringLiteral("Error deleting file: "),
                         [file](NetworkApiService &api) { return api.getDeleteApiResponse(fileUrl(fileIdOf(file))); });
}
