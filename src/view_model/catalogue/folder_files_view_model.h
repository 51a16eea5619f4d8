#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "data/network/picked_file.h"
#include "model/catalogue/file_model.h"
#include "view_model/catalogue/file_list_model.h"
#include "view_model/paged_loader.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// The files of one folder, loaded page by page and searchable by name, and the form with
// which an administrator uploads a file, renames or replaces one, changes its status and
// deletes it. The view model counts pages itself and reads only totals from the answers.
// Every list operation is given the folder's id; banners go to the screen handed to
// each call and are skipped once that screen is gone.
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
    Q_INVOKABLE void reset();
    // filteredFiles holds only the loaded records `keeps` lets through (a learner's page shows
    // only what a learner may open).
    void showOnly(std::function<bool(const FileModel &)> keeps) { m_list.setShownOnly(std::move(keeps)); }
    // Cancels a pending search reload.
    Q_INVOKABLE void dispose();

    QCoro::Task<> fetchFilesAsync(QObject *context, qint64 folderId, bool refresh = false);
    QCoro::Task<> fetchNextPageAsync(QObject *context, qint64 folderId);
    QCoro::Task<bool> uploadFileAsync(QObject *context, qint64 folderId);
    QCoro::Task<bool> editFileAsync(QObject *context, FileModel file, qint64 folderId);
    QCoro::Task<bool> changeStatusAsync(QObject *context, FileModel file, qint64 folderId, QString status);
    QCoro::Task<bool> deleteFileAsync(QObject *context, FileModel file, qint64 folderId);

    // The list URL of a folder's page: page, per_page and, when set, search.
    [[nodiscard]] QString buildUrl(qint64 folderId, qint64 page) const;
    // The name a picked file suggests: its name less a last extension ("a.b.pdf" gives
    // "a.b", ".env" gives "", "README" and "file." stay).
    [[nodiscard]] static QString nameWithoutExtension(const QString &fileName);

    [[nodiscard]] bool isLoading() const { return m_list.isLoading; }
    [[nodiscard]] bool isBusy() const { return m_isBusy; }
    [[nodiscard]] bool isFetchingMore() const { return m_list.isFetchingMore; }
    [[nodiscard]] const QList<FileModel> &files() const { return m_list.records(); }
    [[nodiscard]] const QList<FileModel> &filteredFiles() const { return m_list.filtered(); }
    [[nodiscard]] PagedListModel *filesModel() const { return m_list.all(); }
    [[nodiscard]] PagedListModel *filteredFilesModel() const { return m_list.shown(); }
    [[nodiscard]] QString search() const { return m_list.search(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.currentPage; }
    [[nodiscard]] qint64 totalPages() const { return m_list.lastPage; }
    [[nodiscard]] qint64 totalItems() const { return m_list.total; }
    [[nodiscard]] std::optional<PickedFile> selectedFile() const { return m_selectedFile; }
    [[nodiscard]] bool hasSelectedFile() const { return m_selectedFile.has_value(); }
    [[nodiscard]] QString selectedFileName() const { return m_selectedFile ? m_selectedFile->name : QString(); }
    [[nodiscard]] qint64 selectedFileSize() const { return m_selectedFile ? m_selectedFile->size : 0; }
    // The temporary JPEG copy of the picked icon.
    [[nodiscard]] std::optional<QString> iconFile() const { return m_iconFile; }
    [[nodiscard]] std::optional<QString> fileName() const { return m_fileName; }
    [[nodiscard]] QVariant fileNameValue() const;
    [[nodiscard]] QUrl iconPreview() const;

Q_SIGNALS:
    void changed();

private:
    enum class Change { Upload, Edit };

    void notify() { m_list.notify(); }
    // A load for the list that leaves its own screen as it is; a sheet's change reloads
    // through it, so the list's screen stays where the search and the pages report.
    [[nodiscard]] QCoro::Task<> loadList(QObject *context, qint64 folderId, bool refresh);
    [[nodiscard]] QCoro::Task<> reloadAfterChange(QObject *context, qint64 folderId);
    void readPagination(const Json &answer);
    void forgetSelection();
    [[nodiscard]] QCoro::Task<bool> sendFile(QObject *context, Change change, std::optional<qint64> fileId,
                                             qint64 folderId);
    // A status change (a JSON body) or a delete (none), then page 1 again on success.
    [[nodiscard]] QCoro::Task<bool> sendChange(QObject *context, QString errorPrefix, qint64 folderId,
                                               std::optional<qint64> fileId, std::optional<Json> body);

    QLoggingCategory m_log{"ovik.files"};
    // Its last page is the number of pages the server reported.
    PagedLoader<FileModel, FileListModel> m_list;
    bool m_isBusy = false;
    std::optional<PickedFile> m_selectedFile;
    std::optional<QString> m_iconFile;
    std::optional<QString> m_fileName;
    QTimer m_debounce;
    std::optional<qint64> m_lastFolderId;
    NetworkApiService m_api;
};
