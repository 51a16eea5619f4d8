#include "view_model/catalogue/updated_folder_view_model.h"

#include "data/app_exception.h"
#include "data/timings.h"
#include "endpoints/url_builder.h"
#include "utils/utils.h"
#include "view_model/catalogue/picked_icon.h"
#include "view_model/catalogue/variant_fields.h"
#include "view_model/list_answer.h"
#include "view_model/page_numbers.h"

#include <QCoro/QCoroTimer>

UpdatedFolderViewModel::UpdatedFolderViewModel(QObject *parent)
    : QObject(parent)
    , m_list(this,
             {PagedLoader<FolderModelv2, FolderListModel>::itemsUnder("folders", true, m_log),
              [this](const Json &answer) { readPagination(answer); }, false, nameMatches<FolderModelv2>, kPageSize},
             m_log, [this] { Q_EMIT changed(); })
{
    m_debounce.setSingleShot(true);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        // Only while the screen that last loaded the list is still shown.
        if (QObject *screen = m_list.screen())
            fetchFoldersAsync(screen);
    });
    for (PagedListModel *model : {foldersModel(), filteredFoldersModel()})
        connect(model, &PagedListModel::nextPageRequested, this, [this] { fetchNextPageAsync(m_list.screen()); });
}

UpdatedFolderViewModel::~UpdatedFolderViewModel()
{
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
}

QString UpdatedFolderViewModel::buildUrl(qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
        {QStringLiteral("sort_by"), QStringLiteral("created_at")},
        {QStringLiteral("sort_order"), QStringLiteral("DESC")},
    };
    UrlBuilder::appendSearch(query, m_list.search());
    return UrlBuilder::api({QStringLiteral("folders")}, query);
}

// ---- QML entry points ----

QCoro::QmlTask UpdatedFolderViewModel::fetchFolders(QObject *context)
{
    return fetchFoldersAsync(context);
}

QCoro::QmlTask UpdatedFolderViewModel::fetchNextPage(QObject *context)
{
    return fetchNextPageAsync(context);
}

QCoro::QmlTask UpdatedFolderViewModel::addFolder(QObject *context)
{
    return addFolderAsync(context);
}

QCoro::QmlTask UpdatedFolderViewModel::editFolder(QObject *context, const FolderModelv2 &folder)
{
    return editFolderAsync(context, folder);
}

QCoro::QmlTask UpdatedFolderViewModel::deleteFolder(QObject *context, const FolderModelv2 &folder)
{
    return deleteFolderAsync(context, folder);
}

// ---- list ----

QCoro::Task<> UpdatedFolderViewModel::fetchFoldersAsync(QObject *context)
{
    m_list.setScreen(context);
    co_await loadFirstPage(context);
}

QCoro::Task<> UpdatedFolderViewModel::loadFirstPage(QObject *context)
{
    m_list.resetPaging();
    co_await m_list.load(context, buildUrl(1), true, QStringLiteral("Error fetching folders: "));
}

QCoro::Task<> UpdatedFolderViewModel::fetchNextPageAsync(QObject *context)
{
    // The page number moves on only as the answer says.
    co_await m_list.loadNext(context, buildUrl(PageNumbers::after(m_list.currentPage)),
                             QStringLiteral("Error loading more folders: "));
}

void UpdatedFolderViewModel::readPagination(const Json &answer)
{
    ListAnswer::readPaging(answer, "pagination",
                           {{"total", [this](qint64 value) { m_list.total = value; }},
                            {"current_page", [this](qint64 value) { m_list.currentPage = value; }},
                            {"last_page", [this](qint64 value) { m_list.lastPage = value; }}},
                           m_log);
}

void UpdatedFolderViewModel::searchFolders(const QString &text)
{
    m_list.setSearch(text);
    notify();
    m_debounce.start(Timings::current().catalogueSearchDebounce);
}

// ---- changes ----

QCoro::Task<bool> UpdatedFolderViewModel::addFolderAsync(QObject *context)
{
    co_return co_await saveFolder(context, Change::Create, std::nullopt);
}

QCoro::Task<bool> UpdatedFolderViewModel::editFolderAsync(QObject *context, FolderModelv2 folder)
{
    co_return co_await saveFolder(context, Change::Rename, folder.id);
}

QCoro::Task<bool> UpdatedFolderViewModel::saveFolder(QObject *contextObject, Change change, std::optional<qint64> folderId)
{
    QPointer<QObject> context(contextObject);
    const QString trimmed = m_name.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) {
        Utils::showErrorBanner(QStringLiteral("Folder name is required"), context);
        co_return false;
    }
    QPointer<UpdatedFolderViewModel> self(this);
    notify();
    bool accepted = false;
    try {
        Json body = Json::object();
        body["name"] = JsonText::toStd(trimmed);
        if (m_icon && !m_icon->isEmpty())
            body["icon"] = JsonText::toStd(*m_icon);
        QString url;
        if (change == Change::Create) {
            url = UrlBuilder::api({QStringLiteral("folders")});
        } else {
            if (!folderId)
                throw FormatError(QStringLiteral("the folder has no id"));
            url = UrlBuilder::api({QStringLiteral("folders"), QString::number(*folderId)});
        }
        const Json answer = co_await m_api.getPostApiResponse(url, std::move(body));
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            clearFields();
            co_await reloadAfterChange(context);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        const QString prefix = change == Change::Create ? QStringLiteral("Error creating folder: ")
                                                        : QStringLiteral("Error updating folder: ");
        Utils::showFailure(prefix, error, context);
    }
    notify();
    co_return accepted;
}

QCoro::Task<bool> UpdatedFolderViewModel::deleteFolderAsync(QObject *contextObject, FolderModelv2 folder)
{
    QPointer<UpdatedFolderViewModel> self(this);
    QPointer<QObject> context(contextObject);
    notify();
    bool accepted = false;
    try {
        if (!folder.id)
            throw FormatError(QStringLiteral("the folder has no id"));
        // Built before the await: GCC cannot keep an initializer list across a suspension.
        const QString url = UrlBuilder::api({QStringLiteral("folders"), QString::number(*folder.id)});
        const Json answer = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            co_await reloadAfterChange(context);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        Utils::showFailure(QStringLiteral("Error deleting folder: "), error, context);
    }
    notify();
    co_return accepted;
}

QCoro::Task<> UpdatedFolderViewModel::reloadAfterChange(QPointer<QObject> context)
{
    QPointer<UpdatedFolderViewModel> self(this);
    co_await QCoro::sleepFor(Timings::current().catalogueReloadPause);
    if (!self)
        co_return;
    co_await loadFirstPage(m_list.screenAfterChange(context));
}

// ---- form ----

void UpdatedFolderViewModel::pickIcon(const QUrl &picked)
{
    const QString source = PickedIcon::localPath(picked);
    if (source.isEmpty())
        return;
    const std::optional<PickedIcon::Copy> copy = PickedIcon::compress(source, QStringLiteral("folder_icon_"), m_log);
    if (!copy)
        return;
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile = copy->path;
    m_iconBytes = copy->bytes;
    m_icon = PickedIcon::dataUri(copy->bytes);
    notify();
}

void UpdatedFolderViewModel::setFields(const QVariant &name, const QVariant &icon)
{
    m_name = VariantFields::optionalText(name);
    m_icon = VariantFields::optionalText(icon);
    notify();
}

void UpdatedFolderViewModel::clearFields()
{
    m_name.reset();
    m_icon.reset();
    m_iconBytes.reset();
    m_debounce.stop();
    m_list.setSearch(QString());
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile.reset();
    notify();
}

void UpdatedFolderViewModel::clearIcon()
{
    m_icon.reset();
    m_iconBytes.reset();
    notify();
}

QVariant UpdatedFolderViewModel::nameValue() const
{
    return m_name ? QVariant(*m_name) : QVariant();
}

QVariant UpdatedFolderViewModel::iconValue() const
{
    return m_icon ? QVariant(*m_icon) : QVariant();
}

QUrl UpdatedFolderViewModel::iconPreview() const
{
    return m_iconBytes && m_iconFile ? QUrl::fromLocalFile(*m_iconFile) : QUrl();
}
