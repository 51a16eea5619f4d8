// Feeds every paged list arbitrary JSON as its answer, first as page 1 and then as the next
// page, through the paged loader with the item and paging readers the lists use, and reads
// every role of every row as QML would. Nothing may crash or run into undefined behaviour.
#include "data/app_exception.h"
#include "data/json.h"
#include "model/access/pagination_meta.h"
#include "model/authoring/quiz_question_model.h"
#include "view_model/access/access_control_view_model.h"
#include "view_model/access/granted_file_list_model.h"
#include "view_model/access/granted_quiz_set_list_model.h"
#include "view_model/browsing/public_folder_view_model.h"
#include "view_model/catalogue/file_list_model.h"
#include "view_model/catalogue/folder_list_model.h"
#include "view_model/catalogue/quiz_set_list_model.h"
#include "view_model/list_answer.h"
#include "view_model/notices/notice_list_model.h"
#include "view_model/page_numbers.h"
#include "view_model/paged_loader.h"
#include "view_model/users/user_directory.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcFuzz, "ovik.fuzz")

// The answer every fetch of the current input gives.
const Json *g_answer = nullptr;

// Ignores the path, so "page1" and "page2" get the same JSON. The answer is returned as a copy,
// which leaves the original intact for the next fetch and the next list. The pointer is not
// checked here: it must be set before a load starts.
QCoro::Task<Json> fetchAnswer(const QString &)
{
    co_return *g_answer;
}

// Asks for each role the model itself declares, on each row it reports, and drops the values: only
// the reading matters. A model without rows is asked for nothing.
template<typename Model>
void readRows(const Model *model)
{
    const QList<int> roles = model->roleNames().keys();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        for (const int role : roles)
            (void)model->data(index, role);
    }
}

// The authoring list of a quiz set's questions, with the record as its only role.
class QuestionListModel : public RecordListModel<QuizQuestionModel>
{
public:
    explicit QuestionListModel(QObject *parent = nullptr)
        : RecordListModel<QuizQuestionModel>({}, parent)
    {
    }
};

// The numbers a paging block carries, under `block` or in data itself.
template<typename Loader>
void readCounts(Loader &loader, const Json &answer, const char *block, const char *totalKey, const char *pageKey,
                const char *lastKey)
{
    // The setters write straight into the loader they hold by reference, so they are good only for
    // the duration of this call.
    QList<ListAnswer::PagingField> fields{{totalKey, [&loader](qint64 value) { loader.total = value; }}};
    // The file list passes no page key, so nothing in its answer sets the current page here.
    if (pageKey)
        fields.append({pageKey, [&loader](qint64 value) { loader.currentPage = value; }});
    // Zero and negative values are dropped: a "last_page" of 0 leaves the loader's earlier last
    // page, while 4 replaces it.
    fields.append({lastKey, [&loader](qint64 value) {
                       if (value > 0)
                           loader.lastPage = value;
                   }});
    ListAnswer::readPaging(answer, block, fields, lcFuzz());
}

// The access lists' block: "has_next_page" promises one page past the block's own.
template<typename Loader>
void readAccessPaging(Loader &loader, const Json &answer)
{
    // An answer that is not an object finds nothing here either. Each early return leaves the
    // loader's page numbers as they were.
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return;
    const auto block = data->find("pagination");
    if (block == data->end() || !block->is_object())
        return;
    // May throw FormatError on values of the wrong type, before either page number is written;
    // loadAccess catches it.
    const PaginationMeta meta = PaginationMeta::fromJson(*block);
    loader.currentPage = meta.page;
    // A block for page 3 that promises more makes the last page the one after 3; otherwise 3
    // itself is the last.
    loader.lastPage = meta.hasNextPage ? PageNumbers::after(meta.page) : meta.page;
}

// The common run for one list type: builds a loader around the item and paging readers, loads a
// first and a next page, then reads the rows of both models the loader offers. loadCounted and
// loadAccess differ only in the paging reader, the page size and whether a bare list may be
// allowed.
template<typename Record, typename Model>
void loadList(const char *key, bool bareListAllowed,
              const std::function<void(PagedLoader<Record, Model> &, const Json &)> &readPaging, qint64 pageSize)
{
    // Both objects are declared before the loader and so are destroyed after it.
    QObject owner;
    QObject context;
    using Loader = PagedLoader<Record, Model>;
    std::unique_ptr<Loader> loader;
    typename Loader::Settings settings{Loader::itemsUnder(key, bareListAllowed, lcFuzz()), {}, false, {}, pageSize,
                                       fetchAnswer};
    // Captures the pointer by reference because the loader does not exist yet: it is made on the
    // next line from these very settings. The reader must not run before that assignment, or it
    // would dereference an empty pointer.
    settings.readPaging = [&loader, &readPaging](const Json &json) { readPaging(*loader, json); };
    loader = std::make_unique<Loader>(&owner, std::move(settings), lcFuzz(), [] {});
    // Both loads finish at once: the fetch gives its answer without waiting.
    (void)loader->load(&context, QStringLiteral("page1"), true, QStringLiteral("Error: "));
    (void)loader->loadNext(&context, QStringLiteral("page2"), QStringLiteral("Error: "));
    (void)PagedListModel::pageCount(loader->total, pageSize);
    readRows(loader->all());
    readRows(loader->shown());
}

// Ties the key names of one list to readCounts. The lambda copies the key pointers, which point to
// string literals and so stay valid, and 20 is the page size for these lists.
template<typename Record, typename Model>
void loadCounted(const char *key, bool bareListAllowed, const char *block, const char *totalKey,
                 const char *pageKey, const char *lastKey)
{
    loadList<Record, Model>(
        key, bareListAllowed,
        [=](PagedLoader<Record, Model> &loader, const Json &json) {
            readCounts(loader, json, block, totalKey, pageKey, lastKey);
        },
        20);
}

template<typename Record, typename Model>
void loadAccess(const char *key)
{
    loadList<Record, Model>(
        key, false,
        [](PagedLoader<Record, Model> &loader, const Json &json) {
            // A malformed paging block is dropped here instead of reaching the loader, whose page
            // numbers then keep their earlier values.
            try {
                readAccessPaging(loader, json);
            } catch (const FormatError &) {
            }
        },
        AccessControlViewModel::kPageSize);
}

} // namespace

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so the application object outlives this call and is there for each input that
    // follows.
    static QCoreApplication app(*argc, *argv);
    // The loaders log every dropped page; the fuzzer needs none of it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

// Parses the input once and runs the same document through eleven list types, one after another.
// Each takes its items from its own key, so one input may fill several lists while others find
// nothing to read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Json answer;
    try {
        answer = JsonText::parse(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const FormatError &) {
        // Input that is not JSON never reaches the loaders, since the parser has already refused
        // it.
        return 0;
    }
    // fetchAnswer reads this local value through the global pointer, so it must stay alive and
    // unchanged until the last load is done.
    g_answer = &answer;
    loadCounted<FolderModelv2, FolderListModel>("folders", true, "pagination", "total", "current_page",
                                               "last_page");
    loadCounted<FileModel, FileListModel>("files", true, "pagination", "total_items", nullptr, "total_pages");
    loadCounted<QuizSetModel, QuizSetListModel>("quiz_sets", false, nullptr, "total", "current_page",
                                                "last_page");
    loadCounted<UserModel, UserListModel>("users", false, "pagination", "total", "current_page", "last_page");
    loadCounted<NoticeModel, NoticeListModel>("notices", true, "pagination", "total", "current_page",
                                              "last_page");
    loadCounted<PublicFolder, PublicFolderViewModel::ListModel<PublicFolder, &PublicFolderViewModel::folderRoles>>(
        "folders", false, "pagination", "total_items", "page", "total_pages");
    loadCounted<PublicFile, PublicFolderViewModel::ListModel<PublicFile, &PublicFolderViewModel::fileRoles>>(
        "files", false, "pagination", "total_items", "page", "total_pages");
    loadCounted<PublicQuizSet, PublicFolderViewModel::ListModel<PublicQuizSet, &PublicFolderViewModel::quizSetRoles>>(
        "quiz_sets", false, "pagination", "total_items", "page", "total_pages");
    loadCounted<QuizQuestionModel, QuestionListModel>("questions", false, nullptr, "total",
                                                                       "current_page", "last_page");
    loadAccess<UserGrantedFile, GrantedFileListModel>("files");
    loadAccess<UserGrantedQuizSet, GrantedQuizSetListModel>("quiz_sets");
    // The answer is destroyed on return, so the pointer must not outlast it.
    g_answer = nullptr;
    return 0;
}
