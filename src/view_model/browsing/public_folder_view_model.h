#pragma once

#include "data/json.h"
#include "model/browsing/public_file.h"
#include "model/browsing/public_folder.h"
#include "model/browsing/public_quiz_set.h"
#include "view_model/paged_list_model.h"
#include "view_model/paged_loader.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The guest's free content: the public folders page by page and, for one folder, its
// public files and quiz sets. It asks the public endpoints with a plain GET (no session,
// no time-out) and fails silently: a failed load only clears its busy flag. A first-page
// load overtakes a load of the same list that is still running; the late answer is dropped.
class PublicFolderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PagedListModel *folders READ foldersModel CONSTANT)
    Q_PROPERTY(PagedListModel *folderFiles READ folderFilesModel CONSTANT)
    Q_PROPERTY(PagedListModel *folderQuizSets READ folderQuizSetsModel CONSTANT)
    Q_PROPERTY(bool isFoldersLoading READ isFoldersLoading NOTIFY changed)
    Q_PROPERTY(bool isFoldersLoadingMore READ isFoldersLoadingMore NOTIFY changed)
    Q_PROPERTY(qint64 foldersCurrentPage READ foldersCurrentPage NOTIFY changed)
    Q_PROPERTY(qint64 foldersLastPage READ foldersLastPage NOTIFY changed)
    Q_PROPERTY(qint64 foldersTotal READ foldersTotal NOTIFY changed)
    Q_PROPERTY(bool hasFoldersNextPage READ hasFoldersNextPage NOTIFY changed)
    Q_PROPERTY(bool isFolderFilesLoading READ isFolderFilesLoading NOTIFY changed)
    Q_PROPERTY(bool isFolderFilesLoadingMore READ isFolderFilesLoadingMore NOTIFY changed)
    Q_PROPERTY(bool hasFolderFilesNextPage READ hasFolderFilesNextPage NOTIFY changed)
    Q_PROPERTY(bool isFolderQuizSetsLoading READ isFolderQuizSetsLoading NOTIFY changed)
    Q_PROPERTY(bool isFolderQuizSetsLoadingMore READ isFolderQuizSetsLoadingMore NOTIFY changed)
    Q_PROPERTY(bool hasFolderQuizSetsNextPage READ hasFolderQuizSetsNextPage NOTIFY changed)
    Q_PROPERTY(QVariantMap currentFolder READ currentFolderMap NOTIFY changed)

public:
    static constexpr int kPageSize = 20;

    // The counters of the file or quiz-set list of one folder.
    struct ItemPaging
    {
        qint64 page = 1;
        qint64 totalPages = 1;
        qint64 totalItems = 0;
        bool hasNextPage = false;
    };

    // The list models with the roles below.
    template<typename Record, auto Roles>
    class ListModel : public RecordListModel<Record>
    {
    public:
        explicit ListModel(QObject *parent = nullptr)
            : RecordListModel<Record>(Roles(), parent)
        {
        }
    };

    explicit PublicFolderViewModel(QObject *parent = nullptr);
    ~PublicFolderViewModel() override;

    // The roles through which the records reach QML, for every list that shows them.
    [[nodiscard]] static QList<RecordListModel<PublicFolder>::Role> folderRoles();
    [[nodiscard]] static QList<RecordListModel<PublicFile>::Role> fileRoles();
    [[nodiscard]] static QList<RecordListModel<PublicQuizSet>::Role> quizSetRoles();

    [[nodiscard]] const QList<PublicFolder> &folders() const { return m_folders.records(); }
    // The loaded folders the folder search lets through (what foldersModel holds).
    [[nodiscard]] const QList<PublicFolder> &shownFolders() const { return m_folders.filtered(); }
    [[nodiscard]] const QString &folderSearch() const { return m_folders.search(); }
    [[nodiscard]] const QList<PublicFile> &folderFiles() const { return m_folderFiles.records(); }
    [[nodiscard]] const QList<PublicQuizSet> &folderQuizSets() const { return m_folderQuizSets.records(); }
    // The loaded files and quiz sets the lists show (what folderFilesModel and
    // folderQuizSetsModel hold): all of them, or those showOnly lets through.
    [[nodiscard]] const QList<PublicFile> &shownFolderFiles() const { return m_folderFiles.filtered(); }
    [[nodiscard]] const QList<PublicQuizSet> &shownFolderQuizSets() const { return m_folderQuizSets.filtered(); }
    void showOnly(std::function<bool(const PublicFile &)> files, std::function<bool(const PublicQuizSet &)> quizSets)
    {
        m_folderFiles.setShownOnly(std::move(files));
        m_folderQuizSets.setShownOnly(std::move(quizSets));
    }
    [[nodiscard]] PagedListModel *foldersModel() const { return m_folders.shown(); }
    [[nodiscard]] PagedListModel *folderFilesModel() const { return m_folderFiles.shown(); }
    [[nodiscard]] PagedListModel *folderQuizSetsModel() const { return m_folderQuizSets.shown(); }

    [[nodiscard]] bool isFoldersLoading() const { return m_folders.isLoading; }
    [[nodiscard]] bool isFoldersLoadingMore() const { return m_folders.isFetchingMore; }
    [[nodiscard]] qint64 foldersCurrentPage() const { return m_folders.currentPage; }
    [[nodiscard]] qint64 foldersLastPage() const { return m_folders.lastPage; }
    [[nodiscard]] qint64 foldersTotal() const { return m_folders.total; }
    // False also once paging ended at a page that brought nothing new.
    [[nodiscard]] bool hasFoldersNextPage() const { return m_folders.canLoadNext() || m_folders.isFetchingMore; }

    [[nodiscard]] bool isFolderFilesLoading() const { return m_folderFiles.isLoading; }
    [[nodiscard]] bool isFolderFilesLoadingMore() const { return m_folderFiles.isFetchingMore; }
    [[nodiscard]] const ItemPaging &filesPaging() const { return m_filesPaging; }
    [[nodiscard]] bool hasFolderFilesNextPage() const { return m_filesPaging.hasNextPage && !m_folderFiles.hasEnded(); }

    [[nodiscard]] bool isFolderQuizSetsLoading() const { return m_folderQuizSets.isLoading; }
    [[nodiscard]] bool isFolderQuizSetsLoadingMore() const { return m_folderQuizSets.isFetchingMore; }
    [[nodiscard]] const ItemPaging &quizSetsPaging() const { return m_quizSetsPaging; }
    [[nodiscard]] bool hasFolderQuizSetsNextPage() const
    {
        return m_quizSetsPaging.hasNextPage && !m_folderQuizSets.hasEnded();
    }

    [[nodiscard]] const std::optional<PublicFolder> &currentFolder() const { return m_currentFolder; }
    [[nodiscard]] QVariantMap currentFolderMap() const;

    // Whether the last load of a list failed: screens stop filling the view with further
    // pages until the user scrolls or retries.
    [[nodiscard]] bool foldersLoadFailed() const { return m_folders.lastLoadFailed; }
    [[nodiscard]] bool folderFilesLoadFailed() const { return m_folderFiles.lastLoadFailed; }
    [[nodiscard]] bool folderQuizSetsLoadFailed() const { return m_folderQuizSets.lastLoadFailed; }

    QCoro::Task<> fetchFolders();
    QCoro::Task<> fetchFoldersNextPage();
    QCoro::Task<> fetchFolderFiles(qint64 folderId);
    QCoro::Task<> fetchFolderFilesNextPage(qint64 folderId);
    QCoro::Task<> fetchFolderQuizSets(qint64 folderId);
    QCoro::Task<> fetchFolderQuizSetsNextPage(qint64 folderId);

    // Shows the loaded folders whose name in lower case holds the text in lower case (not
    // trimmed); the server is not asked.
    Q_INVOKABLE void searchFolders(const QString &text);

    // QML entry points; nothing waits for them.
    Q_INVOKABLE void loadFolders() { fetchFolders(); }
    Q_INVOKABLE void loadFoldersNextPage() { fetchFoldersNextPage(); }
    Q_INVOKABLE void loadFolderContent(qint64 folderId);
    Q_INVOKABLE void loadFolderContentNextPages(qint64 folderId);

Q_SIGNALS:
    void changed();

private:
    using FolderLoader = PagedLoader<PublicFolder, ListModel<PublicFolder, &folderRoles>>;
    using FileLoader = PagedLoader<PublicFile, ListModel<PublicFile, &fileRoles>>;
    using QuizSetLoader = PagedLoader<PublicQuizSet, ListModel<PublicQuizSet, &quizSetRoles>>;

    void notify() { Q_EMIT changed(); }
    // The public answers as the loaders read them: a status other than 200 is a failure,
    // and the answer's "data" object (empty when missing) is what counts.
    [[nodiscard]] QCoro::Task<Json> getData(QString url);
    void readFoldersPaging(const Json &answer);
    // The paging of a folder's file or quiz-set list; its first page also names the folder.
    template<typename Loader>
    void readItemPaging(ItemPaging &paging, Loader &loader, const Json &answer);
    template<typename Loader>
    QCoro::Task<> fetchItems(Loader &loader, ItemPaging &paging, const char *items, qint64 folderId, bool nextPage);

    // The folder whose files and quiz sets were loaded last: their next pages are its own.
    std::optional<qint64> m_contentFolderId;
    ItemPaging m_filesPaging;
    ItemPaging m_quizSetsPaging;
    std::optional<PublicFolder> m_currentFolder;
    FolderLoader m_folders;
    FileLoader m_folderFiles;
    QuizSetLoader m_folderQuizSets;
};
