#include "view_model/catalogue/folder_files_view_model.h"

#include "data/app_exception.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/utils.h"
#include "view_model/catalogue/picked_icon.h"
#include "view_model/list_answer.h"
#include "view_model/page_numbers.h"

#include <QFileInfo>
#include <QRegularExpression>

FolderFilesViewModel::FolderFilesViewModel(QObject *parent)
    : QObject(parent)
    , m_list(this,
             {PagedLoader<FileModel, FileListModel>::itemsUnder("files", true, m_log),
              [this](const Json &answer) { readPagination(answer); }, true, nameMatches<FileModel>, kPageSize},
             m_log, [this] { Q_EMIT changed(); })
{
    m_debounce.setSingleShot(true);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        // Only while the screen that last loaded the list is still shown.
        if (m_list.screen() && m_lastFolderId)
            fetchFilesAsync(m_list.screen(), *m_lastFolderId, true);
    });
    for (PagedListModel *model : {filesModel(), filteredFilesModel()}) {
        connect(model, &PagedListModel::nextPageRequested, this, [this] {
            if (m_lastFolderId)
                fetchNextPageAsync(m_list.screen(), *m_lastFolderId);
        });
    }
}

FolderFilesViewModel::~FolderFilesViewModel()
{
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
}

QString FolderFilesViewModel::buildUrl(qint64 folderId, qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
    };
    UrlBuilder::appendSearch(query, m_list.search());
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

// ---- list ----

QCoro::Task<> FolderFilesViewModel::fetchFilesAsync(QObject *context, qint64 folderId, bool refresh)
{
    m_list.setScreen(context);
    m_lastFolderId = folderId;
    co_await loadList(context, folderId, refresh);
}

QCoro::Task<> FolderFilesViewModel::reloadAfterChange(QObject *context, qint64 folderId)
{
    // The list now holds this folder's items, so its next pages are this folder's too.
    m_lastFolderId = folderId;
    co_await loadList(m_list.screenAfterChange(context), folderId, true);
}

QCoro::Task<> FolderFilesViewModel::loadList(QObject *context, qint64 folderId, bool refresh)
{
    if (refresh)
        m_list.resetPaging();
    co_await m_list.load(context, buildUrl(folderId, m_list.currentPage), refresh,
                         QStringLiteral("Error fetching files: "));
}

QCoro::Task<> FolderFilesViewModel::fetchNextPageAsync(QObject *context, qint64 folderId)
{
    co_await m_list.loadNext(context, buildUrl(folderId, PageNumbers::after(m_list.currentPage)),
                             QStringLiteral("Error loading more files: "));
}

void FolderFilesViewModel::readPagination(const Json &answer)
{
    ListAnswer::readPaging(answer, "pagination",
                           {{"total_items", [this](qint64 value) { m_list.total = value; }},
                            {"total_pages",
                             [this](qint64 value) {
                                 if (value > 0)
                                     m_list.lastPage = value;
                             }}},
                           m_log);
}

void FolderFilesViewModel::searchFiles(const QString &text)
{
    m_list.setSearch(text);
    notify();
    m_debounce.start(Timings::current().catalogueSearchDebounce);
}

void FolderFilesViewModel::reset()
{
    m_list.dropLoaded();
    m_list.isLoading = false;
    notify();
}

void FolderFilesViewModel::dispose()
{
    m_debounce.stop();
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
    if (!m_fileName || m_fileName->isEmpty())
        m_fileName = nameWithoutExtension(info.fileName());
    notify();
}

void FolderFilesViewModel::pickIcon(const QUrl &picked)
{
    const QString source = PickedIcon::localPath(picked);
    if (source.isEmpty())
        return;
    const std::optional<PickedIcon::Copy> copy = PickedIcon::compress(source, QString(), m_log);
    if (!copy)
        return;
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile = copy->path;
    notify();
}

void FolderFilesViewModel::setFileName(const QString &text)
{
    // Kept as typed: the field shows it back under the cursor; the name goes trimmed.
    m_fileName = text;
    notify();
}

void FolderFilesViewModel::forgetSelection()
{
    m_selectedFile.reset();
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile.reset();
}

void FolderFilesViewModel::clearSelectedFile()
{
    forgetSelection();
    m_fileName.reset();
    m_debounce.stop();
    notify();
}

void FolderFilesViewModel::clearSelectionOnly()
{
    forgetSelection();
    notify();
}

QVariant FolderFilesViewModel::fileNameValue() const
{
    return m_fileName ? QVariant(*m_fileName) : QVariant();
}

QUrl FolderFilesViewModel::iconPreview() const
{
    return m_iconFile ? QUrl::fromLocalFile(*m_iconFile) : QUrl();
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

QCoro::Task<bool> FolderFilesViewModel::sendFile(QObject *contextObject, Change change, std::optional<qint64> fileId,
                                                 qint64 folderId)
{
    QPointer<QObject> context(contextObject);
    if (change == Change::Upload && !m_selectedFile) {
        Utils::showErrorBanner(QStringLiteral("Please select a file first"), context);
        co_return false;
    }
    const QString name = m_fileName ? m_fileName->trimmed() : QString();
    if (name.isEmpty()) {
        Utils::showErrorBanner(QStringLiteral("Please enter a file name"), context);
        co_return false;
    }
    QPointer<FolderFilesViewModel> self(this);
    m_isBusy = true;
    notify();
    bool accepted = false;
    try {
        Json fields = Json::object();
        QString url;
        if (change == Change::Upload) {
            fields["folder_id"] = JsonText::toStd(QString::number(folderId));
            url = UrlBuilder::api({QStringLiteral("files"), QStringLiteral("upload")});
        } else {
            if (!fileId)
                throw FormatError(QStringLiteral("the file has no id"));
            url = UrlBuilder::api({QStringLiteral("files"), QString::number(*fileId)});
        }
        fields["name"] = JsonText::toStd(name);
        // Named first: GCC 12 mishandles conditional temporaries in a coroutine call's arguments.
        std::optional<QString> pickedName;
        std::optional<QString> pickedPath;
        if (m_selectedFile) {
            pickedName = m_selectedFile->name;
            pickedPath = m_selectedFile->path;
        }
        const Json answer = co_await m_api.postFileMultipart(url, std::move(fields), m_iconFile, std::move(pickedName),
                                                             std::move(pickedPath));
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            // Cleaning up never fails the upload that has succeeded.
            clearSelectedFile();
            co_await reloadAfterChange(context, folderId);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        const QString prefix = change == Change::Upload ? QStringLiteral("Error uploading file: ")
                                                        : QStringLiteral("Error editing file: ");
        Utils::showFailure(prefix, error, context);
    }
    m_isBusy = false;
    notify();
    co_return accepted;
}

QCoro::Task<bool> FolderFilesViewModel::changeStatusAsync(QObject *context, FileModel file, qint64 folderId,
                                                          QString status)
{
    Json body = Json::object();
    body["status"] = JsonText::toStd(status);
    co_return co_await sendChange(context, QStringLiteral("Error changing file status: "), folderId, file.id, std::move(body));
}

QCoro::Task<bool> FolderFilesViewModel::deleteFileAsync(QObject *context, FileModel file, qint64 folderId)
{
    co_return co_await sendChange(context, QStringLiteral("Error deleting file: "), folderId, file.id, std::nullopt);
}

QCoro::Task<bool> FolderFilesViewModel::sendChange(QObject *contextObject, QString errorPrefix, qint64 folderId,
                                                   std::optional<qint64> fileId, std::optional<Json> body)
{
    QPointer<FolderFilesViewModel> self(this);
    QPointer<QObject> context(contextObject);
    m_isBusy = true;
    notify();
    bool accepted = false;
    try {
        if (!fileId)
            throw FormatError(QStringLiteral("the file has no id"));
        // Built before the await: GCC cannot keep an initializer list across a suspension.
        const QString url = body ? FileEndpoints::changeStatus(*fileId)
                                 : UrlBuilder::api({QStringLiteral("files"), QString::number(*fileId)});
        Json answer;
        if (body)
            answer = co_await m_api.getPostApiResponse(url, std::move(*body));
        else
            answer = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            co_await reloadAfterChange(context, folderId);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        Utils::showFailure(errorPrefix, error, context);
    }
    m_isBusy = false;
    notify();
    co_return accepted;
}
