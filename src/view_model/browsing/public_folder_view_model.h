#pragma once

#include "data/json.h"
#include "model/browsing/public_file.h"
#include "model/browsing/public_folder.h"
#include "model/browsing/public_quiz_set.h"
#include "view_model/paged_list_model.h"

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
    Q_PROPERTY(int foldersCurrentPage READ foldersCurrentPage NOTIFY changed)
    Q_PROPERTY(int foldersLastPage READ foldersLastPage NOTIFY changed)
    Q_PROPERTY(int foldersTotal READ foldersTotal NOTIFY changed)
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
        int page = 1;
        int totalPages = 1;
        int totalItems = 0;
        bool hasNextPage = false;
    };

    explicit PublicFolderViewModel(QObject *parent = nullptr);
    ~PublicFolderViewModel() override;

    // The roles through which the records reach QML, for every list that shows them.
    [[nodiscard]] static QList<RecordListModel<PublicFolder>::Role> folderRoles();
    [[nodiscard]] static QList<RecordListModel<PublicFile>::Role> fileRoles();
    [[nodiscard]] static QList<RecordListModel<PublicQuizSet>::Role> quizSetRoles();

    [[nodiscard]] const QList<PublicFolder> &folders() const { return m_folders->records(); }
    [[nodiscard]] const QList<PublicFile> &folderFiles() const { return m_folderFiles->records(); }
    [[nodiscard]] const QList<PublicQuizSet> &folderQuizSets() const { return m_folderQuizSets->records(); }
    [[nodiscard]] PagedListModel *foldersModel() const { return m_folders; }
    [[nodiscard]] PagedListModel *folderFilesModel() const { return m_folderFiles; }
    [[nodiscard]] PagedListModel *folderQuizSetsModel() const { return m_folderQuizSets; }

    [[nodiscard]] bool isFoldersLoading() const { return m_folders->isLoading(); }
    [[nodiscard]] bool isFoldersLoadingMore() const { return m_folders->isLoadingMore(); }
    [[nodiscard]] int foldersCurrentPage() const { return m_foldersCurrentPage; }
    [[nodiscard]] int foldersLastPage() const { return m_foldersLastPage; }
    [[nodiscard]] int foldersTotal() const { return m_foldersTotal; }
    [[nodiscard]] bool hasFoldersNextPage() const { return m_foldersCurrentPage < m_foldersLastPage; }

    [[nodiscard]] bool isFolderFilesLoading() const { return m_folderFiles->isLoading(); }
    [[nodiscard]] bool isFolderFilesLoadingMore() const { return m_folderFiles->isLoadingMore(); }
    [[nodiscard]] const ItemPaging &filesPaging() const { return m_filesPaging; }
    [[nodiscard]] bool hasFolderFilesNextPage() const { return m_filesPaging.hasNextPage; }

    [[nodiscard]] bool isFolderQuizSetsLoading() const { return m_folderQuizSets->isLoading(); }
    [[nodiscard]] bool isFolderQuizSetsLoadingMore() const { return m_folderQuizSets->isLoadingMore(); }
    [[nodiscard]] const ItemPaging &quizSetsPaging() const { return m_quizSetsPaging; }
    [[nodiscard]] bool hasFolderQuizSetsNextPage() const { return m_quizSetsPaging.hasNextPage; }

    [[nodiscard]] const std::optional<PublicFolder> &currentFolder() const { return m_currentFolder; }
    [[nodiscard]] QVariantMap currentFolderMap() const;

    // Whether the last load of a list failed: screens stop filling the view with further
    // pages until the user scrolls or retries.
    [[nodiscard]] bool foldersLoadFailed() const { return m_foldersFailed; }
    [[nodiscard]] bool folderFilesLoadFailed() const { return m_filesFailed; }
    [[nodiscard]] bool folderQuizSetsLoadFailed() const { return m_quizSetsFailed; }

    QCoro::Task<> fetchFolders();
    QCoro::Task<> fetchFoldersNextPage();
    QCoro::Task<> fetchFolderFiles(qint64 folderId);
    QCoro::Task<> fetchFolderFilesNextPage(qint64 folderId);
    QCoro::Task<> fetchFolderQuizSets(qint64 folderId);
    QCoro::Task<> fetchFolderQuizSetsNextPage(qint64 folderId);

    // QML entry points; nothing waits for them.
    Q_INVOKABLE void loadFolders() { fetchFolders(); }
    Q_INVOKABLE void loadFoldersNextPage() { fetchFoldersNextPage(); }
    Q_INVOKABLE void loadFolderContent(qint64 folderId);
    Q_INVOKABLE void loadFolderContentNextPages(qint64 folderId);

Q_SIGNALS:
    void changed();

private:
    enum class Items { files, quizSets };

    void notify() { Q_EMIT changed(); }
    void syncFolderPages();
    void syncItemPages(Items items);
    // Page 1 into a cleared list, or the next page appended.
    QCoro::Task<> fetchFolderPage(bool nextPage);
    QCoro::Task<> fetchItems(Items items, qint64 folderId, bool nextPage);
    // The answer's "data" object, or nothing when the status is not 200.
    [[nodiscard]] static QCoro::Task<std::optional<Json>> getData(QString url);
    void readFoldersPaging(const Json &data, int askedPage);
    static void readItemPaging(ItemPaging &paging, const Json &data, int askedPage);

    RecordListModel<PublicFolder> *m_folders;
    RecordListModel<PublicFile> *m_folderFiles;
    RecordListModel<PublicQuizSet> *m_folderQuizSets;
    int m_foldersCurrentPage = 1;
    int m_foldersLastPage = 1;
    int m_foldersTotal = 0;
    ItemPaging m_filesPaging;
    ItemPaging m_quizSetsPaging;
    std::optional<PublicFolder> m_currentFolder;
    // Bumped by each first-page load of a list.
    int m_foldersGeneration = 0;
    int m_filesGeneration = 0;
    int m_quizSetsGeneration = 0;
    bool m_foldersFailed = false;
    bool m_filesFailed = false;
    bool m_quizSetsFailed = false;
};
