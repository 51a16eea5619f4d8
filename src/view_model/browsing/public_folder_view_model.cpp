#include "view_model/browsing/public_folder_view_model.h"

#include "data/app_exception.h"
#include "data/json.h"
#include "data/json_fields.h"
#include "data/network/api_reply.h"
#include "data/network/http_transport.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "view_model/record_roles.h"

#include <QDebug>
#include <QPointer>

namespace {

// The array under `key`: empty when missing or null, a failure for another type.
Json arrayOrEmpty(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return Json::array();
    if (!it->is_array())
        throw FormatError(QStringLiteral("%1 is not a list").arg(QLatin1String(key)));
    return *it;
}

template<typename Record>
QList<Record> recordsOf(const Json &items)
{
    QList<Record> records;
    for (const Json &item : items)
        records.append(Record::fromJson(item));
    return records;
}

QString publicUrl(const QStringList &segments, int page)
{
    return UrlBuilder::api(QStringList{QStringLiteral("public")} + segments,
                           {{QStringLiteral("page"), QString::number(page)},
                            {QStringLiteral("per_page"), QString::number(PublicFolderViewModel::kPageSize)}});
}

QStringList folderItemsPath(qint64 folderId, const char *items)
{
    return {QStringLiteral("folder"), QString::number(folderId), QLatin1String(items)};
}

} // namespace

// Names reach the lists' rows clipped to what a card shows; downloads and the quiz player
// read the records, which keep them whole.
QList<RecordListModel<PublicFolder>::Role> PublicFolderViewModel::folderRoles()
{
    using RecordRoles::clippedText;
    using RecordRoles::field;
    return {field("id", &PublicFolder::id), clippedText("name", &PublicFolder::name),
            field("iconPath", &PublicFolder::iconPath), field("fileCount", &PublicFolder::fileCount)};
}

QList<RecordListModel<PublicFile>::Role> PublicFolderViewModel::fileRoles()
{
    using RecordRoles::clippedText;
    using RecordRoles::field;
    return {field("id", &PublicFile::id),         clippedText("name", &PublicFile::name),
            field("filePath", &PublicFile::filePath), field("iconPath", &PublicFile::iconPath),
            field("accessType", &PublicFile::accessType), field("status", &PublicFile::status)};
}

QList<RecordListModel<PublicQuizSet>::Role> PublicFolderViewModel::quizSetRoles()
{
    using RecordRoles::clippedText;
    using RecordRoles::field;
    return {field("id", &PublicQuizSet::id), clippedText("title", &PublicQuizSet::title),
            field("iconPath", &PublicQuizSet::iconPath), field("questionCount", &PublicQuizSet::questionCount),
            field("accessType", &PublicQuizSet::accessType)};
}

PublicFolderViewModel::PublicFolderViewModel(QObject *parent)
    : QObject(parent)
    , m_folders(new RecordListModel<PublicFolder>(folderRoles(), this))
    , m_folderFiles(new RecordListModel<PublicFile>(fileRoles(), this))
    , m_folderQuizSets(new RecordListModel<PublicQuizSet>(quizSetRoles(), this))
{
    connect(m_folders, &PagedListModel::nextPageRequested, this, [this] { fetchFoldersNextPage(); });
}

PublicFolderViewModel::~PublicFolderViewModel() = default;

QVariantMap PublicFolderViewModel::currentFolderMap() const
{
    if (!m_currentFolder)
        return {};
    return {{QStringLiteral("id"), m_currentFolder->id},
            {QStringLiteral("name"), DisplayText::clipped(m_currentFolder->name)},
            {QStringLiteral("iconPath"), m_currentFolder->iconPath},
            {QStringLiteral("fileCount"), m_currentFolder->fileCount}};
}

void PublicFolderViewModel::syncFolderPages()
{
    m_folders->setPages(m_foldersCurrentPage, m_foldersLastPage);
}

void PublicFolderViewModel::syncItemPages(Items items)
{
    const ItemPaging &paging = items == Items::files ? m_filesPaging : m_quizSetsPaging;
    PagedListModel *list = items == Items::files ? static_cast<PagedListModel *>(m_folderFiles) : m_folderQuizSets;
    // These lists follow the backend's "has_next_page" alone.
    list->setPages(paging.page, paging.hasNextPage ? paging.page + 1 : paging.page);
}

QCoro::Task<std::optional<Json>> PublicFolderViewModel::getData(QString url)
{
    // No session, no JSON headers and no time-out: the public endpoints serve everybody.
    const HttpReply reply = co_await HttpTransport::send("GET", HttpTransport::requestUrl(url), {}, {}, std::nullopt,
                                                         ApiReply::kMaxJsonBytes);
    if (reply.status != 200)
        co_return std::nullopt;
    // Parsed with the nesting limit: the data block below is copied, and a copy of a deeper
    // document would exhaust the stack.
    Json body;
    try {
        body = JsonText::parse(std::string_view(reply.body.constData(), size_t(reply.body.size())));
    } catch (const FormatError &) {
    }
    if (!body.is_object())
        throw FormatError(QStringLiteral("the answer is not a JSON object"));
    co_return JsonFields::objectOrEmpty(body, "data");
}

void PublicFolderViewModel::readFoldersPaging(const Json &data, int askedPage)
{
    const Json block = JsonFields::objectOrEmpty(data, "pagination");
    // An answer without its page number counts as the page that was asked for, so the
    // next request moves on instead of asking the same page again.
    m_foldersCurrentPage = int(JsonFields::optionalNumberAsInteger(block, "current_page").value_or(askedPage));
    if (const auto last = JsonFields::optionalNumberAsInteger(block, "last_page"))
        m_foldersLastPage = int(*last);
    if (const auto total = JsonFields::optionalNumberAsInteger(block, "total"))
        m_foldersTotal = int(*total);
}

void PublicFolderViewModel::readItemPaging(ItemPaging &paging, const Json &data, int askedPage)
{
    const Json block = JsonFields::objectOrEmpty(data, "pagination");
    paging.page = int(JsonFields::optionalNumberAsInteger(block, "page").value_or(askedPage));
    if (const auto pages = JsonFields::optionalNumberAsInteger(block, "total_pages"))
        paging.totalPages = int(*pages);
    if (const auto items = JsonFields::optionalNumberAsInteger(block, "total_items"))
        paging.totalItems = int(*items);
    paging.hasNextPage = JsonFields::optionalBool(block, "has_next_page").value_or(false);
}

QCoro::Task<> PublicFolderViewModel::fetchFolders()
{
    return fetchFolderPage(false);
}

QCoro::Task<> PublicFolderViewModel::fetchFoldersNextPage()
{
    return fetchFolderPage(true);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderPage(bool nextPage)
{
    int asked = 1;
    if (nextPage) {
        if (m_folders->isLoading() || m_folders->isLoadingMore() || !hasFoldersNextPage())
            co_return;
        asked = m_foldersCurrentPage + 1;
        m_folders->setLoadingMore(true);
    } else {
        m_folders->clear();
        m_foldersCurrentPage = 1;
        m_foldersLastPage = 1;
        m_foldersTotal = 0;
        m_foldersFailed = false;
        // A load still running belongs to the list just cleared.
        ++m_foldersGeneration;
        m_folders->setLoadingMore(false);
        m_folders->setLoading(true);
        syncFolderPages();
    }
    const int generation = m_foldersGeneration;
    notify();

    QPointer<PublicFolderViewModel> self(this);
    bool failed = false;
    try {
        const QString url = publicUrl({QStringLiteral("folders")}, asked);
        const std::optional<Json> data = co_await getData(url);
        if (!self || generation != m_foldersGeneration)
            co_return;
        if (data) {
            readFoldersPaging(*data, asked);
            const QList<PublicFolder> records = recordsOf<PublicFolder>(arrayOrEmpty(*data, "folders"));
            nextPage ? m_folders->appendRecords(records) : m_folders->setRecords(records);
        } else {
            failed = true;
        }
    } catch (const std::exception &error) {
        if (!self || generation != m_foldersGeneration)
            co_return;
        failed = true;
        qDebug().noquote() << (nextPage ? "public folders next page failed:" : "public folders failed:")
                           << errorText(error);
    }
    m_foldersFailed = failed;
    if (nextPage)
        m_folders->setLoadingMore(false);
    else
        m_folders->setLoading(false);
    syncFolderPages();
    notify();
}

QCoro::Task<> PublicFolderViewModel::fetchItems(Items items, qint64 folderId, bool nextPage)
{
    const bool files = items == Items::files;
    auto generationNow = [this, files] { return files ? m_filesGeneration : m_quizSetsGeneration; };
    int asked = 1;
    {
        ItemPaging &paging = files ? m_filesPaging : m_quizSetsPaging;
        PagedListModel *list = files ? static_cast<PagedListModel *>(m_folderFiles) : m_folderQuizSets;
        if (nextPage) {
            if (list->isLoading() || list->isLoadingMore() || !paging.hasNextPage)
                co_return;
            asked = paging.page + 1;
            list->setLoadingMore(true);
        } else {
            if (files)
                m_folderFiles->clear();
            else
                m_folderQuizSets->clear();
            m_currentFolder.reset();
            paging = ItemPaging();
            (files ? m_filesFailed : m_quizSetsFailed) = false;
            // A load still running belongs to the list just cleared.
            ++(files ? m_filesGeneration : m_quizSetsGeneration);
            list->setLoadingMore(false);
            list->setLoading(true);
            syncItemPages(items);
        }
    }
    notify();

    const int generation = generationNow();
    const char *key = files ? "files" : "quiz_sets";
    QPointer<PublicFolderViewModel> self(this);
    bool failed = false;
    try {
        const QString url = publicUrl(folderItemsPath(folderId, files ? "files" : "quiz-sets"), asked);
        const std::optional<Json> data = co_await getData(url);
        if (!self || generation != generationNow())
            co_return;
        if (data) {
            if (!nextPage) {
                const Json folder = JsonFields::objectOrEmpty(*data, "folder");
                if (data->contains("folder") && !data->at("folder").is_null())
                    m_currentFolder = PublicFolder::fromJson(folder);
            }
            readItemPaging(files ? m_filesPaging : m_quizSetsPaging, *data, asked);
            const Json entries = arrayOrEmpty(*data, key);
            if (files) {
                auto records = recordsOf<PublicFile>(entries);
                nextPage ? m_folderFiles->appendRecords(records) : m_folderFiles->setRecords(records);
            } else {
                auto records = recordsOf<PublicQuizSet>(entries);
                nextPage ? m_folderQuizSets->appendRecords(records) : m_folderQuizSets->setRecords(records);
            }
        } else {
            failed = true;
        }
    } catch (const std::exception &error) {
        if (!self || generation != generationNow())
            co_return;
        failed = true;
        qDebug().noquote() << "public" << key << "of folder" << folderId << "failed:" << errorText(error);
    }
    (files ? m_filesFailed : m_quizSetsFailed) = failed;
    PagedListModel *sameList = files ? static_cast<PagedListModel *>(m_folderFiles) : m_folderQuizSets;
    sameList->setLoading(false);
    sameList->setLoadingMore(false);
    syncItemPages(items);
    notify();
}

QCoro::Task<> PublicFolderViewModel::fetchFolderFiles(qint64 folderId)
{
    return fetchItems(Items::files, folderId, false);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderFilesNextPage(qint64 folderId)
{
    return fetchItems(Items::files, folderId, true);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderQuizSets(qint64 folderId)
{
    return fetchItems(Items::quizSets, folderId, false);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderQuizSetsNextPage(qint64 folderId)
{
    return fetchItems(Items::quizSets, folderId, true);
}

void PublicFolderViewModel::loadFolderContent(qint64 folderId)
{
    fetchFolderFiles(folderId);
    fetchFolderQuizSets(folderId);
}

void PublicFolderViewModel::loadFolderContentNextPages(qint64 folderId)
{
    fetchFolderFilesNextPage(folderId);
    fetchFolderQuizSetsNextPage(folderId);
}
