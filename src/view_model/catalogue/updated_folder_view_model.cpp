#include "view_model/catalogue/updated_folder_view_model.h"

#include "data/app_exception.h"
#include "endpoints/url_builder.h"
#include "utils/utils.h"
#include "view_model/list_answer.h"

namespace {

using FolderList = CatalogueList<FolderModelv2, FolderListModel>;

void readFolderPaging(const Json &answer, FolderList::Loader &list, const QLoggingCategory &log)
{
    ListAnswer::readPaging(answer, "pagination",
                           {{"total", [&list](qint64 value) { list.total = value; }},
                            {"current_page", [&list](qint64 value) { list.currentPage = value; }},
                            {"last_page", [&list](qint64 value) { list.lastPage = value; }}},
                           log);
}

QString folderUrl(qint64 folderId)
{
    return UrlBuilder::api({QStringLiteral("folders"), QString::number(folderId)});
}

} // namespace

UpdatedFolderViewModel::UpdatedFolderViewModel(QObject *parent)
    : QObject(parent)
    , m_list({.itemsKey = "folders",
              .bareListAllowed = true,
              .readPaging = readFolderPaging,
              .countsPages = false,
              .pageSize = kPageSize,
              .pageUrl = [this](qint64, qint64 page) { return buildUrl(page); },
              .loadError = QStringLiteral("Error fetching folders: "),
              .nextPageError = QStringLiteral("Error loading more folders: "),
              .searchReloads = true,
              .pausesBeforeReload = true},
             m_log, [this] { Q_EMIT changed(); })
    , m_form(QStringLiteral("folder_icon_"), m_log, [this] { notify(); })
    , m_changes(m_list, [this] { notify(); })
{
}

UpdatedFolderViewModel::~UpdatedFolderViewModel() = default;

QString UpdatedFolderViewModel::buildUrl(qint64 page) const
{
    UrlBuilder::Query query{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(kPageSize)},
        {QStringLiteral("sort_by"), QStringLiteral("created_at")},
        {QStringLiteral("sort_order"), QStringLiteral("DESC")},
    };
    UrlBuilder::appendSearch(query, m_list.loader().search());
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

void UpdatedFolderViewModel::searchFolders(const QString &text)
{
    m_list.setSearch(text);
    notify();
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

QCoro::Task<bool> UpdatedFolderViewModel::saveFolder(QObject *context, Change change, std::optional<qint64> folderId)
{
    const QString trimmed = m_form.trimmedName();
    if (trimmed.isEmpty()) {
        Utils::showErrorBanner(QStringLiteral("Folder name is required"), context);
        co_return false;
    }
    const QString prefix = change == Change::Create ? QStringLiteral("Error creating folder: ")
                                                    : QStringLiteral("Error updating folder: ");
    const ChangeRunner::Send send = [this, change, folderId, trimmed](NetworkApiService &api) {
        Json body = Json::object();
        body["name"] = JsonText::toStd(trimmed);
        if (m_form.icon() && !m_form.icon()->isEmpty())
            body["icon"] = JsonText::toStd(*m_form.icon());
        QString url;
        if (change == Change::Create) {
            url = UrlBuilder::api({QStringLiteral("folders")});
        } else {
            if (!folderId)
                throw FormatError(QStringLiteral("the folder has no id"));
            url = folderUrl(*folderId);
        }
        return api.getPostApiResponse(url, std::move(body));
    };
    const std::function<void()> forgetForm = [this] { clearFields(); };
    co_return co_await m_changes.run(context, kNoFolder, prefix, send, forgetForm);
}

QCoro::Task<bool> UpdatedFolderViewModel::deleteFolderAsync(QObject *context, FolderModelv2 folder)
{
    return m_changes.run(context, kNoFolder, QStringLiteral("Error deleting folder: "),
                         [folder](NetworkApiService &api) {
                             if (!folder.id)
                                 throw FormatError(QStringLiteral("the folder has no id"));
                             return api.getDeleteApiResponse(folderUrl(*folder.id));
                         });
}

// ---- form ----

void UpdatedFolderViewModel::pickIcon(const QUrl &picked)
{
    m_form.pickIcon(picked);
}

void UpdatedFolderViewModel::setFields(const QVariant &name, const QVariant &icon)
{
    m_form.setName(VariantFields::optionalText(name));
    m_form.setIcon(VariantFields::optionalText(icon));
    notify();
}

void UpdatedFolderViewModel::clearFields()
{
    m_form.clear();
    m_list.cancelSearchReload();
    m_list.clearSearch();
    notify();
}

void UpdatedFolderViewModel::clearIcon()
{
    m_form.clearIcon();
}
