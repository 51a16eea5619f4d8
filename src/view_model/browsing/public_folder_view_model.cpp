/*
 * Feeds the public folder browser: a searchable list of folders, and the files and quiz sets of
 * one opened folder. Three loaders share getData(), which requests without a session, and each
 * reads its paging numbers from the answer before its items. The two content lists go through the
 * same templates, fetchItems() and readItemPaging(), and share the opened folder's id and details.
 * A view model signal for the next page leads back to the matching fetch method, which uses the id
 * stored by the last first-page load.
 */
#include "view_model/browsing/public_folder_view_model.h"

#include "data/app_exception.h"
#include "data/json.h"
#include "data/json_fields.h"
#include "data/network/api_reply.h"
#include "data/network/http_transport.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "view_model/page_numbers.h"
#include "view_model/record_roles.h"

#include <QLoggingCategory>

namespace {

// Messages below info level are off by default in this category; logging rules can turn them on.
Q_LOGGING_CATEGORY(lcPublic, "ovik.public", QtInfoMsg)

QString publicUrl(const QStringList &segments, qint64 page)
{
    return UrlBuilder::api(QStringList{QStringLiteral("public")} + segments,
                           {{QStringLiteral("page"), QString::number(page)},
                            {QStringLiteral("per_page"), QString::number(PublicFolderViewModel::kPageSize)}});
}

// For folder 7 and "files" this gives folder, 7, files, which publicUrl() puts after the public
// segment.
QStringList folderItemsPath(qint64 folderId, const char *items)
{
    return {QStringLiteral("folder"), QString::number(folderId), QLatin1String(items)};
}

// The "data" object of an answer the loaders have taken as successful.
Json dataOf(const Json &answer)
{
    return JsonFields::objectOrEmpty(answer, "data");
}

// The items under `key`: none when missing or null, a failure for another type.
template<typename Record>
QList<Record> itemsUnder(const Json &answer, const char *key)
{
    // The object is kept in a local because the iterator below points into it; comparing iterators
    // from two calls to dataOf() would mix two different objects.
    const Json data = dataOf(answer);
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return {};
    // Another type is treated as a failure so that a malformed answer isn't mistaken for an empty
    // folder. An exception from a single record likewise gives up the whole page.
    if (!it->is_array())
        throw FormatError(QStringLiteral("%1 is not a list").arg(QLatin1String(key)));
    QList<Record> records;
    for (const Json &item : *it)
        records.append(Record::fromJson(item));
    return records;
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

// Since the item readers also handle paging, the separate paging callbacks are empty. Only the
// folders get a search filter; it compares with the lower-cased name, so the search text has to
// reach it in lower case.
PublicFolderViewModel::PublicFolderViewModel(QObject *parent)
    : QObject(parent)
    // The paging numbers are read before the items, so a page whose items fail keeps them.
    , m_folders(this,
                {[this](const Json &answer) {
                     readFoldersPaging(answer);
                     return itemsUnder<PublicFolder>(answer, "folders");
                 },
                 [](const Json &) {}, false,
                 [](const PublicFolder &folder, const QString &search) { return folder.name.toLower().contains(search); },
                 kPageSize, [this](const QString &url) { return getData(url); }},
                lcPublic(), [this] { notify(); })
    , m_folderFiles(this,
                    {[this](const Json &answer) {
                         // The reader refers to the very loader being constructed here. That works
                         // because it runs only when an answer arrives, after construction.
                         readItemPaging(m_filesPaging, m_folderFiles, answer);
                         return itemsUnder<PublicFile>(answer, "files");
                     },
                     [](const Json &) {}, false, {}, 0, [this](const QString &url) { return getData(url); }},
                    lcPublic(), [this] { notify(); })
    , m_folderQuizSets(this,
                       {[this](const Json &answer) {
                            readItemPaging(m_quizSetsPaging, m_folderQuizSets, answer);
                            return itemsUnder<PublicQuizSet>(answer, "quiz_sets");
                        },
                        [](const Json &) {}, false, {}, 0, [this](const QString &url) { return getData(url); }},
                       lcPublic(), [this] { notify(); })
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    connect(foldersModel(), &PagedListModel::nextPageRequested, this, [this] { fetchFoldersNextPage(); });
    // The folder id is read when the signal arrives, not when it is connected, so the request
    // follows the folder opened last. Before any folder has been opened there is nothing to
    // extend.
    connect(folderFilesModel(), &PagedListModel::nextPageRequested, this, [this] {
        if (m_contentFolderId)
            fetchFolderFilesNextPage(*m_contentFolderId);
    });
    connect(folderQuizSetsModel(), &PagedListModel::nextPageRequested, this, [this] {
        if (m_contentFolderId)
            fetchFolderQuizSetsNextPage(*m_contentFolderId);
    });
}

PublicFolderViewModel::~PublicFolderViewModel() = default;

QVariantMap PublicFolderViewModel::currentFolderMap() const
{
    // The map is empty until an answer has brought the folder's details, and again from the start
    // of a new first-page load.
    if (!m_currentFolder)
        return {};
    return {{QStringLiteral("id"), m_currentFolder->id},
            {QStringLiteral("name"), DisplayText::clipped(m_currentFolder->name)},
            {QStringLiteral("iconPath"), m_currentFolder->iconPath},
            {QStringLiteral("fileCount"), m_currentFolder->fileCount}};
}

QCoro::Task<Json> PublicFolderViewModel::getData(QString url)
{
    // No session, no JSON headers and no time-out: the public endpoints serve everybody. The
    // request goes with this view model.
    const HttpReply reply = co_await HttpTransport::send("GET", HttpTransport::requestUrl(url), {}, {}, std::nullopt,
                                                         ApiReply::kMaxJsonBytes, this);
    co_return ApiReply::publicListAnswer(reply);
}

// Stores the folder list's paging numbers in its loader. isLoading tells a first load from a next
// page: without current_page, a first load counts as page 1, and an extension of page 2 as page 3.
void PublicFolderViewModel::readFoldersPaging(const Json &answer)
{
    const Json block = JsonFields::objectOrEmpty(dataOf(answer), "pagination");
    // Without its page number an answer is the page that was asked for.
    m_folders.currentPage = JsonFields::optionalNumberAsInteger(block, "current_page")
                                .value_or(m_folders.isLoading ? 1 : PageNumbers::after(m_folders.currentPage));
    // A last page or total missing from the answer leaves the earlier value in place.
    if (const auto last = JsonFields::optionalNumberAsInteger(block, "last_page"))
        m_folders.lastPage = *last;
    if (const auto total = JsonFields::optionalNumberAsInteger(block, "total"))
        m_folders.total = *total;
}

// Reads the paging of either content list into its ItemPaging and mirrors it in the loader, which
// decides from currentPage and lastPage whether more can be loaded.
template<typename Loader>
void PublicFolderViewModel::readItemPaging(ItemPaging &paging, Loader &loader, const Json &answer)
{
    const Json data = dataOf(answer);
    // Only a first page may set the folder's details; a next page leaves them alone. Both content
    // lists write the same member, so the later of their first answers stands.
    if (loader.isLoading && data.contains("folder") && !data.at("folder").is_null())
        m_currentFolder = PublicFolder::fromJson(JsonFields::objectOrEmpty(data, "folder"));
    const Json block = JsonFields::objectOrEmpty(data, "pagination");
    paging.page = JsonFields::optionalNumberAsInteger(block, "page")
                      .value_or(loader.isLoading ? 1 : PageNumbers::after(loader.currentPage));
    if (const auto pages = JsonFields::optionalNumberAsInteger(block, "total_pages"))
        paging.totalPages = *pages;
    if (const auto items = JsonFields::optionalNumberAsInteger(block, "total_items"))
        paging.totalItems = *items;
    // A missing flag counts as no further page, so the list ends there whatever total_pages says.
    paging.hasNextPage = JsonFields::optionalBool(block, "has_next_page").value_or(false);
    // These lists follow the backend's "has_next_page" alone.
    loader.currentPage = paging.page;
    // The last page is made up to express the flag: page 2 with a next page gives 3, and without
    // one gives 2, which equals the current page and marks the end.
    loader.lastPage = paging.hasNextPage ? PageNumbers::after(paging.page) : paging.page;
}

QCoro::Task<> PublicFolderViewModel::fetchFolders()
{
    // The paging is reset before the request starts, so numbers from an earlier load don't carry
    // over to this one.
    m_folders.resetPaging();
    // A failed load only clears its busy flag: nothing is shown.
    return m_folders.load(nullptr, publicUrl({QStringLiteral("folders")}, 1), true, QStringLiteral("public folders: "));
}

QCoro::Task<> PublicFolderViewModel::fetchFoldersNextPage()
{
    return m_folders.loadNext(nullptr,
                              publicUrl({QStringLiteral("folders")}, PageNumbers::after(m_folders.currentPage)),
                              QStringLiteral("public folders next page: "));
}

// Common path of the four content fetches. It isn't a coroutine itself: the state changes below
// happen during the call, and the loader's task is passed on to the caller.
template<typename Loader>
QCoro::Task<> PublicFolderViewModel::fetchItems(Loader &loader, ItemPaging &paging, const char *items,
                                                qint64 folderId, bool nextPage)
{
    const QString prefix = QStringLiteral("public %1 of folder %2: ").arg(QLatin1String(items)).arg(folderId);
    // A next page leaves the folder id and details as they are and only moves on from the page
    // last read.
    if (nextPage)
        return loader.loadNext(nullptr, publicUrl(folderItemsPath(folderId, items), PageNumbers::after(paging.page)),
                               prefix);
    // A first page starts over. These resets have to come before load(), because the answer fills
    // the same members again; done later, they would wipe the new values.
    m_currentFolder.reset();
    // One id serves both content lists, and the next-page signals of both read it.
    m_contentFolderId = folderId;
    paging = ItemPaging();
    loader.resetPaging();
    return loader.load(nullptr, publicUrl(folderItemsPath(folderId, items), 1), true, prefix);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderFiles(qint64 folderId)
{
    return fetchItems(m_folderFiles, m_filesPaging, "files", folderId, false);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderFilesNextPage(qint64 folderId)
{
    return fetchItems(m_folderFiles, m_filesPaging, "files", folderId, true);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderQuizSets(qint64 folderId)
{
    // The path segment is written with a hyphen, while the answer holds the items under
    // "quiz_sets" with an underscore; the two must not be swapped.
    return fetchItems(m_folderQuizSets, m_quizSetsPaging, "quiz-sets", folderId, false);
}

QCoro::Task<> PublicFolderViewModel::fetchFolderQuizSetsNextPage(qint64 folderId)
{
    return fetchItems(m_folderQuizSets, m_quizSetsPaging, "quiz-sets", folderId, true);
}

void PublicFolderViewModel::searchFolders(const QString &text)
{
    // The search is set first and the notification follows, so whoever reacts to it already finds
    // the new search in place.
    m_folders.setSearch(text, false);
    m_folders.notify();
}

// Opens a folder by starting both first-page loads without waiting for either. The second call
// clears the folder's details once more, which does no harm because neither answer has been
// handled yet.
void PublicFolderViewModel::loadFolderContent(qint64 folderId)
{
    fetchFolderFiles(folderId);
    fetchFolderQuizSets(folderId);
}

// Each list moves on from its own page: with files at page 3 and quiz sets at page 1, the pages to
// ask for are 4 and 2.
void PublicFolderViewModel::loadFolderContentNextPages(qint64 folderId)
{
    fetchFolderFilesNextPage(folderId);
    fetchFolderQuizSetsNextPage(folderId);
}
