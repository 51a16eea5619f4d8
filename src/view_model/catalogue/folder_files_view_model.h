#pragma once

#include "data/network/picked_file.h"
#include "model/catalogue/file_model.h"
#include "view_model/catalogue/catalogue_form.h"
#include "view_model/catalogue/catalogue_list.h"
#include "view_model/catalogue/change_runner.h"
#include "view_model/catalogue/file_list_model.h"
#include "view_model/catalogue/variant_fields.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// The files of one folder, loaded page by page and searchable by name (CatalogueList), and
// the form (CatalogueForm, with the picked file) with which an administrator uploads a
// file, renames or replaces one, changes its status and deletes it (ChangeRunner). The view
// model counts pages itself and reads only totals from the answers. Every list operation
// is given the folder's id; banners go to the screen handed to each call and are skipped
// once that screen is gone.
//
// QML calls the operations by their names (each returns a task QML may chain with
// then()); C++ awaits the same operations through their ...Async forms.
class FolderFilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    // Every loaded file, and those the search lets through (what the screens show).
    Q_PROPERTY(PagedListModel *files READ filesModel CONSTANT)
    Q_PROPERTY(PagedListModel *filteredFiles READ filteredFilesModel CONSTANT)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(qint64 totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(qint64 totalItems READ totalItems NOTIFY changed)
    // The file picked for upload: whether there is one, its name and size in bytes.
    Q_PROPERTY(bool hasSelectedFile READ hasSelectedFile NOTIFY changed)
    Q_PROPERTY(QString selectedFileName READ selectedFileName NOTIFY changed)
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double selectedFileSize READ selectedFileSize NOTIFY changed)
    // The name as typed, sent without surrounding blanks; undefined when absent.
    Q_PROPERTY(QVariant fileName READ fileNameValue NOTIFY changed)
    // The picked icon's local JPEG copy, empty when none.
    Q_PROPERTY(QUrl iconPreview READ iconPreview NOTIFY changed)

public:
    static constexpr int kPageSize = 8;

    explicit FolderFilesViewModel(QObject *parent = nullptr);
    ~FolderFilesViewModel() override;

    // refresh starts again from page 1 with empty lists; without it the current page is
    // loaded again and replaces the list.
    Q_INVOKABLE QCoro::QmlTask fetchFiles(QObject *context, qint64 folderId, bool refresh = false);
    Q_INVOKABLE QCoro::QmlTask fetchNextPage(QObject *context, qint64 folderId);
    // Filters the loaded files at once; page 1 reloads 500 ms after the last call.
    Q_INVOKABLE void searchFiles(const QString &text);
    // What a file dialog returned; an empty URL (cancelled) changes nothing.
    Q_INVOKABLE void pickFile(const QUrl &picked);
    Q_INVOKABLE void pickIcon(const QUrl &picked);
    Q_INVOKABLE void setFileName(const QString &text);
    // Each completes with true when the backend accepted the change.
    Q_INVOKABLE QCoro::QmlTask uploadFile(QObject *context, qint64 folderId);
    Q_INVOKABLE QCoro::QmlTask editFile(QObject *context, const FileModel &file, qint64 folderId);
    Q_INVOKABLE QCoro::QmlTask changeStatus(QObject *context, const FileModel &file, qint64 folderId,
                                            const QString &status);
    Q_INVOKABLE QCoro::QmlTask deleteFile(QObject *context, const FileModel &file, qint64 folderId);
    // Forgets the picked file, the icon and the name, and cancels a pending search reload.
    Q_INVOKABLE void clearSelectedFile();
    // Forgets the picked file and the icon only.
    Q_INVOKABLE void clearSelectionOnly();
    // Empties the loaded list (what is shown stays until the next load).
    Q_INVOKABLE void reset() { m_list.reset(); }
    // filteredFiles holds only the loaded records `keeps` lets through (a learner's page shows
    // only what a learner may open).
    void showOnly(std::function<bool(const FileModel &)> keeps) { m_list.setShownOnly(std::move(keeps)); }
    // Cancels a pending search reload.
    Q_INVOKABLE void dispose() { m_list.cancelSearchReload(); }

    QCoro::Task<> fetchFilesAsync(QObject *context, qint64 folderId, bool refresh = false)
    {
        return m_list.fetch(context, folderId, refresh);
    }
    QCoro::Task<> fetchNextPageAsync(QObject *context, qint64 folderId) { return m_list.fetchNext(context, folderId); }
    QCoro::Task<bool> uploadFileAsync(QObject *context, qint64 folderId);
    QCoro::Task<bool> editFileAsync(QObject *context, FileModel file, qint64 folderId);
    QCoro::Task<bool> changeStatusAsync(QObject *context, FileModel file, qint64 folderId, QString status);
    QCoro::Task<bool> deleteFileAsync(QObject *context, FileModel file, qint64 folderId);

    // The list URL of a folder's page: page, per_page and, when set, search.
    [[nodiscard]] QString buildUrl(qint64 folderId, qint64 page) const;
    // The name a picked file suggests: its name less a last extension ("a.b.pdf" gives
    // "a.b", ".env" gives "", "README" and "file." stay).
    [[nodiscard]] static QString nameWithoutExtension(const QString &fileName);

    [[nodiscard]] bool isLoading() const { return m_list.loader().isLoading; }
    [[nodiscard]] bool isBusy() const { return m_changes.isBusy(); }
    [[nodiscard]] bool isFetchingMore() const { return m_list.loader().isFetchingMore; }
    [[nodiscard]] const QList<FileModel> &files() const { return m_list.loader().records(); }
    [[nodiscard]] const QList<FileModel> &filteredFiles() const { return m_list.loader().filtered(); }
    [[nodiscard]] PagedListModel *filesModel() const { return m_list.loader().all(); }
    [[nodiscard]] PagedListModel *filteredFilesModel() const { return m_list.loader().shown(); }
    [[nodiscard]] QString search() const { return m_list.loader().search(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.loader().currentPage; }
    [[nodiscard]] qint64 totalPages() const { return m_list.loader().lastPage; }
    [[nodiscard]] qint64 totalItems() const { return m_list.loader().total; }
    [[nodiscard]] std::optional<PickedFile> selectedFile() const { return m_selectedFile; }
    [[nodiscard]] bool hasSelectedFile() const { return m_selectedFile.has_value(); }
    [[nodiscard]] QString selectedFileName() const { return m_selectedFile ? m_selectedFile->name : QString(); }
    [[nodiscard]] qint64 selectedFileSize() const { return m_selectedFile ? m_selectedFile->size : 0; }
    // The temporary JPEG copy of the picked icon.
    [[nodiscard]] std::optional<QString> iconFile() const { return m_form.iconFile(); }
    [[nodiscard]] std::optional<QString> fileName() const { return m_form.name(); }
    [[nodiscard]] QVariant fileNameValue() const { return VariantFields::fromOptional(m_form.name()); }
    [[nodiscard]] QUrl iconPreview() const { return m_form.iconPreview(); }

Q_SIGNALS:
    void changed();

private:
    enum class Change { Upload, Edit };

    void notify() { m_list.notify(); }
    void forgetSelection();
    [[nodiscard]] QCoro::Task<bool> sendFile(QObject *context, Change change, std::optional<qint64> fileId,
                                             qint64 folderId);

    QLoggingCategory m_log{"ovik.files"};
    // Its last page is the number of pages the server reported.
    CatalogueList<FileModel, FileListModel> m_list;
    // The name is the file's; the icon is sent as its copy.
    CatalogueForm m_form;
    std::optional<PickedFile> m_selectedFile;
    ChangeRunner m_changes;
};
