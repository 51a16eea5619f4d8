#pragma once

#include "model/catalogue/folder_model_v2.h"
#include "view_model/catalogue/catalogue_form.h"
#include "view_model/catalogue/catalogue_list.h"
#include "view_model/catalogue/change_runner.h"
#include "view_model/catalogue/folder_list_model.h"
#include "view_model/catalogue/variant_fields.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// The paged, searchable list of all folders of the catalogue (CatalogueList) and the form
// (CatalogueForm) with which an administrator creates, renames and deletes a folder and
// gives it an icon (ChangeRunner). The folder list takes its page number from the answer.
// Banners go to the screen handed to each call and are skipped once that screen is gone.
//
// QML calls the operations by their names (each returns a task QML may chain with
// then()); C++ awaits the same operations through their ...Async forms.
class UpdatedFolderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    // Every loaded folder, and those the search lets through (what the screens show).
    Q_PROPERTY(PagedListModel *folders READ foldersModel CONSTANT)
    Q_PROPERTY(PagedListModel *filteredFolders READ filteredFoldersModel CONSTANT)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(qint64 lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    // The total as its decimal digits: a JavaScript number rounds a count beyond 2^53.
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    // Form fields: undefined when absent.
    Q_PROPERTY(QVariant name READ nameValue NOTIFY changed)
    Q_PROPERTY(QVariant icon READ iconValue NOTIFY changed)
    // A picked icon is held (its preview is iconPreview, a local file).
    Q_PROPERTY(bool hasIconBytes READ hasIconBytes NOTIFY changed)
    Q_PROPERTY(QUrl iconPreview READ iconPreview NOTIFY changed)

public:
    static constexpr int kPageSize = 7;

    explicit UpdatedFolderViewModel(QObject *parent = nullptr);
    ~UpdatedFolderViewModel() override;

    // Page 1 again, lists emptied first; remembers the screen as the list's own (where the
    // search reload and the next pages report).
    Q_INVOKABLE QCoro::QmlTask fetchFolders(QObject *context);
    // Appends the next page, only when no load runs and a page is left.
    Q_INVOKABLE QCoro::QmlTask fetchNextPage(QObject *context);
    // Filters the loaded folders at once; page 1 reloads 500 ms after the last call.
    Q_INVOKABLE void searchFolders(const QString &text);
    // Each completes with true when the backend accepted the change.
    Q_INVOKABLE QCoro::QmlTask addFolder(QObject *context);
    Q_INVOKABLE QCoro::QmlTask editFolder(QObject *context, const FolderModelv2 &folder);
    Q_INVOKABLE QCoro::QmlTask deleteFolder(QObject *context, const FolderModelv2 &folder);
    // The picture a file dialog returned; an empty URL (cancelled) changes nothing.
    Q_INVOKABLE void pickIcon(const QUrl &picked);
    // Either may be undefined or null (absent).
    Q_INVOKABLE void setFields(const QVariant &name, const QVariant &icon);
    Q_INVOKABLE void clearFields();
    Q_INVOKABLE void clearIcon();

    QCoro::Task<> fetchFoldersAsync(QObject *context) { return m_list.fetch(context, kNoFolder, true); }
    QCoro::Task<> fetchNextPageAsync(QObject *context) { return m_list.fetchNext(context, kNoFolder); }
    QCoro::Task<bool> addFolderAsync(QObject *context);
    QCoro::Task<bool> editFolderAsync(QObject *context, FolderModelv2 folder);
    QCoro::Task<bool> deleteFolderAsync(QObject *context, FolderModelv2 folder);

    // The list URL of a page: page, per_page, sort_by, sort_order and, when set, search.
    [[nodiscard]] QString buildUrl(qint64 page) const;

    [[nodiscard]] bool isLoading() const { return m_list.loader().isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_list.loader().isFetchingMore; }
    [[nodiscard]] const QList<FolderModelv2> &folders() const { return m_list.loader().records(); }
    [[nodiscard]] const QList<FolderModelv2> &filteredFolders() const { return m_list.loader().filtered(); }
    [[nodiscard]] PagedListModel *foldersModel() const { return m_list.loader().all(); }
    [[nodiscard]] PagedListModel *filteredFoldersModel() const { return m_list.loader().shown(); }
    [[nodiscard]] QString search() const { return m_list.loader().search(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.loader().currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_list.loader().lastPage; }
    [[nodiscard]] qint64 total() const { return m_list.loader().total; }
    [[nodiscard]] QString totalText() const { return QString::number(m_list.loader().total); }
    [[nodiscard]] std::optional<QString> name() const { return m_form.name(); }
    [[nodiscard]] std::optional<QString> icon() const { return m_form.icon(); }
    [[nodiscard]] std::optional<QByteArray> iconBytes() const { return m_form.iconBytes(); }
    // The temporary JPEG copy of the picked icon.
    [[nodiscard]] std::optional<QString> iconFile() const { return m_form.iconFile(); }
    [[nodiscard]] QVariant nameValue() const { return VariantFields::fromOptional(m_form.name()); }
    [[nodiscard]] QVariant iconValue() const { return VariantFields::fromOptional(m_form.icon()); }
    [[nodiscard]] bool hasIconBytes() const { return m_form.hasIconBytes(); }
    [[nodiscard]] QUrl iconPreview() const { return m_form.iconPreview(); }

Q_SIGNALS:
    void changed();

private:
    enum class Change { Create, Rename };
    // The folder list belongs to no folder: its URL takes none.
    static constexpr qint64 kNoFolder = 0;

    void notify() { m_list.notify(); }
    [[nodiscard]] QCoro::Task<bool> saveFolder(QObject *context, Change change, std::optional<qint64> folderId);

    QLoggingCategory m_log{"ovik.folders"};
    CatalogueList<FolderModelv2, FolderListModel> m_list;
    CatalogueForm m_form;
    ChangeRunner m_changes;
};
