#include "view_model/access/access_control_view_model.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/response_normalizer.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/banner_host.h"
#include "utils/utils.h"
#include "view_model/page_numbers.h"
#include "view_model/record_roles.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAccess, "ovik.access", QtInfoMsg)

namespace {

using ListKind = AccessControlViewModel::ListKind;

// What differs between the four lists.
struct ListTraits
{
    const char *operation;
    const char *logName;
    const char *status;
    const char *itemKey;
    QString (*url)(qint64 userId);
};

const ListTraits &traitsOf(ListKind kind)
{
    static const ListTraits traits[] = {
        {"fetchGrantedFiles", "Granted files page ", "active", "files", &AccessEndpoints::userGrantedFiles},
        {"fetchNotGrantedFiles", "Not-granted files page ", "active", "files", &AccessEndpoints::userNotGrantedFiles},
        {"fetchGrantedQuizSets", "Granted quiz sets page ", "published", "quiz_sets",
         &AccessEndpoints::userGrantedQuizSets},
        {"fetchNotGrantedQuizSets", "Not-granted quiz sets page ", "published", "quiz_sets",
         &AccessEndpoints::userNotGrantedQuizSets},
    };
    return traits[int(kind)];
}

// Built outside the coroutines: GCC 12 mishandles braced lists inside them.
QString listUrl(ListKind kind, qint64 userId, qint64 page)
{
    const ListTraits &traits = traitsOf(kind);
    return UrlBuilder::withQuery(traits.url(userId),
                                 {{QStringLiteral("page"), QString::number(page)},
                                  {QStringLiteral("per_page"), QString::number(AccessControlViewModel::kPageSize)},
                                  {QStringLiteral("status"), QLatin1String(traits.status)}});
}

std::optional<ListKind> kindNamed(const QString &name)
{
    if (name == QLatin1String("grantedFiles"))
        return ListKind::grantedFiles;
    if (name == QLatin1String("notGrantedFiles"))
        return ListKind::notGrantedFiles;
    if (name == QLatin1String("grantedQuizSets"))
        return ListKind::grantedQuizSets;
    if (name == QLatin1String("notGrantedQuizSets"))
        return ListKind::notGrantedQuizSets;
    return std::nullopt;
}

} // namespace

AccessControlViewModel::AccessControlViewModel(QObject *parent)
    : QObject(parent)
    , m_grantedFiles(this, fileSettings(ListKind::grantedFiles), lcAccess(), [this] { notify(); })
    , m_notGrantedFiles(this, fileSettings(ListKind::notGrantedFiles), lcAccess(), [this] { notify(); })
    , m_grantedQuizSets(this, quizSetSettings(ListKind::grantedQuizSets), lcAccess(), [this] { notify(); })
    , m_notGrantedQuizSets(this, quizSetSettings(ListKind::notGrantedQuizSets), lcAccess(), [this] { notify(); })
{
    for (const ListKind kind : {ListKind::grantedFiles, ListKind::notGrantedFiles, ListKind::grantedQuizSets,
                                ListKind::notGrantedQuizSets}) {
        connect(model(kind), &PagedListModel::nextPageRequested, this, [this, kind] {
            if (canLoadNextPage(kind))
                fetchList(kind, m_userId, false);
        });
    }
}

AccessControlViewModel::~AccessControlViewModel() = default;

AccessControlViewModel::FileLoader::Settings AccessControlViewModel::fileSettings(ListKind kind)
{
    FileLoader &loader = kind == ListKind::grantedFiles ? m_grantedFiles : m_notGrantedFiles;
    return {FileLoader::itemsUnder(traitsOf(kind).itemKey, false, lcAccess()),
            [this, kind, &loader](const Json &answer) { readPaging(kind, loader, answer); }};
}

AccessControlViewModel::QuizSetLoader::Settings AccessControlViewModel::quizSetSettings(ListKind kind)
{
    QuizSetLoader &loader = kind == ListKind::grantedQuizSets ? m_grantedQuizSets : m_notGrantedQuizSets;
    return {QuizSetLoader::itemsUnder(traitsOf(kind).itemKey, false, lcAccess()),
            [this, kind, &loader](const Json &answer) { readPaging(kind, loader, answer); }};
}

template<typename Loader>
void AccessControlViewModel::readPaging(ListKind kind, Loader &loader, const Json &answer)
{
    // Only "has_next_page" tells whether more follow: one page past the block's own, or none.
    // An answer without a block promises nothing further; a block that does not parse fails
    // the load (thrown), so the list stays as it was.
    const auto data = answer.find("data");
    if (data != answer.end() && data->is_object()) {
        const auto block = data->find("pagination");
        if (block != data->end() && block->is_object()) {
            const PaginationMeta meta = PaginationMeta::fromJson(*block);
            stateOf(kind).pagination = meta;
            loader.currentPage = meta.page;
            loader.lastPage = meta.hasNextPage ? PageNumbers::after(meta.page) : meta.page;
        }
    }
    stateOf(kind).firstPageTaken = true;
}

PagedListModel *AccessControlViewModel::model(ListKind kind) const
{
    switch (kind) {
    case ListKind::grantedFiles:
        return m_grantedFiles.shown();
    case ListKind::notGrantedFiles:
        return m_notGrantedFiles.shown();
    case ListKind::grantedQuizSets:
        return m_grantedQuizSets.shown();
    case ListKind::notGrantedQuizSets:
        return m_notGrantedQuizSets.shown();
    }
    return nullptr;
}

bool AccessControlViewModel::promisesMore(ListKind kind) const
{
    const auto more = [](const auto &loader) { return !loader.hasEnded() && loader.currentPage < loader.lastPage; };
    switch (kind) {
    case ListKind::grantedFiles:
        return more(m_grantedFiles);
    case ListKind::notGrantedFiles:
        return more(m_notGrantedFiles);
    case ListKind::grantedQuizSets:
        return more(m_grantedQuizSets);
    case ListKind::notGrantedQuizSets:
        return more(m_notGrantedQuizSets);
    }
    return false;
}

bool AccessControlViewModel::isExhausted(ListKind kind) const
{
    return state(kind).firstPageTaken && !promisesMore(kind);
}

bool AccessControlViewModel::canLoadNextPage(ListKind kind) const
{
    const ListState &list = state(kind);
    return list.firstPageTaken && promisesMore(kind) && !list.isLoading && !list.isLoadingMore;
}

bool AccessControlViewModel::isAnyLoading() const
{
    return std::any_of(std::begin(m_states), std::end(m_states), [](const ListState &s) { return s.isLoading; });
}

void AccessControlViewModel::notify()
{
    const auto follow = [](ListState &list, const auto &loader) {
        list.isLoading = loader.isLoading;
        list.isLoadingMore = loader.isFetchingMore;
        list.lastLoadFailed = loader.lastLoadFailed;
    };
    follow(stateOf(ListKind::grantedFiles), m_grantedFiles);
    follow(stateOf(ListKind::notGrantedFiles), m_notGrantedFiles);
    follow(stateOf(ListKind::grantedQuizSets), m_grantedQuizSets);
    follow(stateOf(ListKind::notGrantedQuizSets), m_notGrantedQuizSets);
    Q_EMIT changed();
}

QCoro::Task<> AccessControlViewModel::fetchGrantedFiles(qint64 userId, bool refresh)
{
    return fetchList(ListKind::grantedFiles, userId, refresh);
}

QCoro::Task<> AccessControlViewModel::fetchNotGrantedFiles(qint64 userId, bool refresh)
{
    return fetchList(ListKind::notGrantedFiles, userId, refresh);
}

QCoro::Task<> AccessControlViewModel::fetchGrantedQuizSets(qint64 userId, bool refresh)
{
    return fetchList(ListKind::grantedQuizSets, userId, refresh);
}

QCoro::Task<> AccessControlViewModel::fetchNotGrantedQuizSets(qint64 userId, bool refresh)
{
    return fetchList(ListKind::notGrantedQuizSets, userId, refresh);
}

template<typename Loader>
QCoro::Task<> AccessControlViewModel::fetchWith(Loader &loader, ListKind kind, qint64 userId, bool refresh)
{
    m_userId = userId;
    if (refresh) {
        ListState &list = stateOf(kind);
        list.pagination.reset();
        list.firstPageTaken = false;
        loader.resetPaging();
    } else if (stateOf(kind).firstPageTaken ? !canLoadNextPage(kind) : loader.isLoading) {
        // Exhausted, or a load of this list is on its way: a second one would only repeat it.
        co_return;
    }
    QPointer<AccessControlViewModel> self(this);
    // Failures are logged by the loader; a list load shows no banner.
    const QString prefix = QLatin1String(traitsOf(kind).operation) + QStringLiteral(" error: ");
    if (stateOf(kind).firstPageTaken)
        co_await loader.loadNext(nullptr, listUrl(kind, userId, PageNumbers::after(loader.currentPage)), prefix);
    else
        co_await loader.load(nullptr, listUrl(kind, userId, 1), refresh, prefix);
    if (!self)
        co_return;
    qCInfo(lcAccess).noquote() << traitsOf(kind).logName << loader.currentPage << "— list holds"
                               << loader.records().size() << "items";
}

QCoro::Task<> AccessControlViewModel::fetchList(ListKind kind, qint64 userId, bool refresh)
{
    switch (kind) {
    case ListKind::grantedFiles:
        return fetchWith(m_grantedFiles, kind, userId, refresh);
    case ListKind::notGrantedFiles:
        return fetchWith(m_notGrantedFiles, kind, userId, refresh);
    case ListKind::grantedQuizSets:
        return fetchWith(m_grantedQuizSets, kind, userId, refresh);
    case ListKind::notGrantedQuizSets:
        break;
    }
    return fetchWith(m_notGrantedQuizSets, kind, userId, refresh);
}

QCoro::Task<> AccessControlViewModel::fetchAllUserGrantData(qint64 userId, bool refresh)
{
    // Each load resets (when refreshing) and sends its request before the first of them waits.
    QCoro::Task<> files = fetchGrantedFiles(userId, refresh);
    QCoro::Task<> lockedFiles = fetchNotGrantedFiles(userId, refresh);
    QCoro::Task<> quizSets = fetchGrantedQuizSets(userId, refresh);
    QCoro::Task<> lockedQuizSets = fetchNotGrantedQuizSets(userId, refresh);
    co_await files;
    co_await lockedFiles;
    co_await quizSets;
    co_await lockedQuizSets;
}

QCoro::Task<> AccessControlViewModel::refreshAllData(qint64 userId)
{
    co_await fetchAllUserGrantData(userId, true);
}

void AccessControlViewModel::toggleFileSelection(qint64 fileId, bool selected)
{
    if (!m_fileSelections.contains(fileId))
        m_fileTickOrder.append(fileId);
    m_fileSelections.insert(fileId, selected);
    Q_EMIT changed();
}

void AccessControlViewModel::toggleQuizSetSelection(qint64 quizSetId, bool selected)
{
    if (!m_quizSetSelections.contains(quizSetId))
        m_quizSetTickOrder.append(quizSetId);
    m_quizSetSelections.insert(quizSetId, selected);
    Q_EMIT changed();
}

void AccessControlViewModel::clearSelections()
{
    m_fileSelections.clear();
    m_quizSetSelections.clear();
    m_fileTickOrder.clear();
    m_quizSetTickOrder.clear();
    Q_EMIT changed();
}

namespace {

QList<qint64> selectedIn(const QHash<qint64, bool> &selections, const QList<qint64> &order)
{
    QList<qint64> ids;
    for (const qint64 id : order) {
        if (selections.value(id, false))
            ids.append(id);
    }
    return ids;
}

} // namespace

QList<qint64> AccessControlViewModel::selectedFileIds() const
{
    return selectedIn(m_fileSelections, m_fileTickOrder);
}

QList<qint64> AccessControlViewModel::selectedQuizSetIds() const
{
    return selectedIn(m_quizSetSelections, m_quizSetTickOrder);
}

void AccessControlViewModel::setAccessTimes(const QString &text)
{
    if (m_accessTimes == text)
        return;
    m_accessTimes = text;
    Q_EMIT accessTimesChanged();
}

QCoro::Task<bool> AccessControlViewModel::grantAccess(QObject *context, QString action, qint64 itemId,
                                                      QString itemType, qint64 userId)
{
    QPointer<AccessControlViewModel> self(this);
    QPointer<QObject> screen(context);
    m_isGranting = true;
    Q_EMIT changed();
    Json body = Json::object();
    body["user_id"] = userId;
    body["item_id"] = itemId;
    body["item_type"] = JsonText::toStd(itemType);
    body["action"] = JsonText::toStd(action);
    const QString url = UrlBuilder::api({QStringLiteral("access"), QStringLiteral("grant")});
    bool granted = false;
    try {
        const Json response = co_await m_api.getPostApiResponse(url, body);
        Utils::showApiResponse(response, screen);
        granted = isSuccess(response);
        if (granted)
            qCInfo(lcAccess).noquote() << action << itemType << itemId << "for user" << userId << "done";
    } catch (const std::exception &error) {
        // The action word is used as it stands: "granting", "revokeing".
        Utils::showFailure(QStringLiteral("Error ") + action + QStringLiteral("ing access: "), error, screen);
        qCCritical(lcAccess).noquote() << "grantAccess error:" << errorText(error);
    }
    if (!self)
        co_return granted;
    m_isGranting = false;
    Q_EMIT changed();
    co_return granted;
}

QCoro::Task<bool> AccessControlViewModel::postAccessType(QPointer<QObject> screen, QString url, QString accessType,
                                                         QString failurePrefix)
{
    Json body = Json::object();
    body["access_type"] = JsonText::toStd(accessType);
    // Given up at a deadline, a change that the backend applies afterwards would read as
    // failed; so the answer is awaited however late, and past the usual deadline the screen
    // is told that none has come yet.
    // Once the answer has come, that banner is no longer true: it goes, and a late success
    // is said instead.
    QPointer<BannerHost> banners;
    int noAnswerBanner = 0;
    QTimer waiting;
    waiting.setSingleShot(true);
    waiting.setInterval(Timings::current().request);
    QObject::connect(&waiting, &QTimer::timeout, [screen, &banners, &noAnswerBanner] {
        Utils::showErrorBanner(QStringLiteral("No answer from the server yet: the new access type shows once it "
                                              "confirms the change"),
                               screen);
        banners = BannerHost::forContext(screen);
        if (banners && !banners->banners().isEmpty())
            noAnswerBanner = banners->banners().constLast().id;
    });
    const auto answered = [&] {
        waiting.stop();
        if (banners && noAnswerBanner != 0)
            banners->dismiss(noAnswerBanner);
    };
    waiting.start();
    try {
        const Json response = co_await m_api.postAwaitingAnswer(url, body);
        const bool late = noAnswerBanner != 0;
        answered();
        if (isSuccess(response)) {
            if (late)
                Utils::showApiResponse(response, screen);
            co_return true;
        }
        Utils::showApiResponse(response, screen);
    } catch (const std::exception &error) {
        answered();
        Utils::showFailure(failurePrefix, error, screen);
        qCCritical(lcAccess).noquote() << failurePrefix << errorText(error);
    }
    co_return false;
}

QCoro::Task<bool> AccessControlViewModel::changeAccessType(QSet<qint64> &running, qint64 itemId,
                                                           QPointer<QObject> screen, QString url, QString accessType,
                                                           QString failurePrefix)
{
    if (running.contains(itemId)) {
        qCDebug(lcAccess) << "an access-type change of item" << itemId << "is on its way; nothing sent";
        co_return false;
    }
    QPointer<AccessControlViewModel> self(this);
    running.insert(itemId);
    Q_EMIT typeChangesChanged();
    const bool changed = co_await postAccessType(screen, url, accessType, failurePrefix);
    if (!self)
        co_return false;
    running.remove(itemId);
    Q_EMIT typeChangesChanged();
    co_return changed;
}

QCoro::Task<> AccessControlViewModel::updateFileAssignType(QObject *context, FolderFilesViewModel *filesViewModel,
                                                           qint64 folderId, qint64 fileId, QString accessType)
{
    QPointer<QObject> screen(context);
    QPointer<FolderFilesViewModel> files(filesViewModel);
    const bool changed = co_await changeAccessType(m_changingFiles, fileId, screen,
                                                   AccessEndpoints::fileAssignType(fileId), accessType,
                                                   QStringLiteral("Failed to update file access type: "));
    if (!changed)
        co_return;
    reloadFolderFiles(files, screen, folderId);
    qCInfo(lcAccess).noquote() << "File" << fileId << "assign_type →" << accessType;
}

QCoro::Task<> AccessControlViewModel::updateQuizSetAssignType(QObject *context,
                                                              FolderQuizSetsViewModel *quizSetsViewModel,
                                                              qint64 folderId, qint64 quizSetId, QString accessType)
{
    QPointer<QObject> screen(context);
    QPointer<FolderQuizSetsViewModel> quizSets(quizSetsViewModel);
    const bool changed = co_await changeAccessType(m_changingQuizSets, quizSetId, screen,
                                                   AccessEndpoints::quizSetAssignType(quizSetId), accessType,
                                                   QStringLiteral("Failed to update quiz set access type: "));
    if (!changed)
        co_return;
    reloadFolderQuizSets(quizSets, screen, folderId);
    qCInfo(lcAccess).noquote() << "Quiz set" << quizSetId << "assign_type →" << accessType;
}

QVariantList AccessControlViewModel::changingFileIds() const
{
    QVariantList ids;
    for (const qint64 id : m_changingFiles)
        ids.append(id);
    return ids;
}

QVariantList AccessControlViewModel::changingQuizSetIds() const
{
    QVariantList ids;
    for (const qint64 id : m_changingQuizSets)
        ids.append(id);
    return ids;
}

void AccessControlViewModel::reloadFolderFiles(FolderFilesViewModel *filesViewModel, QObject *context,
                                               qint64 folderId)
{
    if (!filesViewModel)
        return;
    // The folder's list loads again from page 1, so pages loaded before never vanish for
    // the one page the list was on; nothing waits for it.
    filesViewModel->fetchFilesAsync(context, folderId, true);
}

void AccessControlViewModel::reloadFolderQuizSets(FolderQuizSetsViewModel *quizSetsViewModel, QObject *context,
                                                  qint64 folderId)
{
    if (!quizSetsViewModel)
        return;
    quizSetsViewModel->fetchQuizSetsAsync(context, folderId, true);
}

void AccessControlViewModel::loadAll(qint64 userId, bool refresh)
{
    fetchAllUserGrantData(userId, refresh);
}

QCoro::QmlTask AccessControlViewModel::refreshAll(qint64 userId)
{
    return refreshAllData(userId);
}

void AccessControlViewModel::loadNextPage(const QString &list)
{
    if (const auto kind = kindNamed(list); kind && canLoadNextPage(*kind))
        fetchList(*kind, m_userId, false);
}

QCoro::QmlTask AccessControlViewModel::grant(QObject *context, const QString &action, qint64 itemId,
                                             const QString &itemType, qint64 userId)
{
    return grantAccess(context, action, itemId, itemType, userId);
}

QCoro::QmlTask AccessControlViewModel::setFileAccessType(QObject *context, FolderFilesViewModel *filesViewModel,
                                                         qint64 folderId, qint64 fileId, const QString &accessType)
{
    return updateFileAssignType(context, filesViewModel, folderId, fileId, accessType);
}

QCoro::QmlTask AccessControlViewModel::setQuizSetAccessType(QObject *context,
                                                            FolderQuizSetsViewModel *quizSetsViewModel,
                                                            qint64 folderId, qint64 quizSetId,
                                                            const QString &accessType)
{
    return updateQuizSetAssignType(context, quizSetsViewModel, folderId, quizSetId, accessType);
}
