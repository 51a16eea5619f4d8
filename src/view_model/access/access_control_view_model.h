#pragma once

#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/access/pagination_meta.h"
#include "view_model/access/granted_file_list_model.h"
#include "view_model/access/granted_quiz_set_list_model.h"
#include "view_model/catalogue/folder_files_view_model.h"
#include "view_model/catalogue/folder_quiz_sets_view_model.h"
#include "view_model/paged_list_model.h"
#include "view_model/paged_loader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// One learner's content access: the granted and not-granted files and quiz sets, each
// list paged on its own by the backend's "has_next_page"; the administrator's ticks on
// the grant page, the grant and revoke of one item, and the access type of a file or
// quiz set. Every list load drops the answer of a load that a refresh has overtaken.
class AccessControlViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PagedListModel *grantedFiles READ grantedFilesModel CONSTANT)
    Q_PROPERTY(PagedListModel *notGrantedFiles READ notGrantedFilesModel CONSTANT)
    Q_PROPERTY(PagedListModel *grantedQuizSets READ grantedQuizSetsModel CONSTANT)
    Q_PROPERTY(PagedListModel *notGrantedQuizSets READ notGrantedQuizSetsModel CONSTANT)
    Q_PROPERTY(bool isGranting READ isGranting NOTIFY changed)
    Q_PROPERTY(bool isAnyLoading READ isAnyLoading NOTIFY changed)
    Q_PROPERTY(int selectedFileCount READ selectedFileCount NOTIFY changed)
    Q_PROPERTY(int selectedQuizSetCount READ selectedQuizSetCount NOTIFY changed)
    // The files and quiz sets whose access-type change is on its way, by id.
    Q_PROPERTY(QVariantList changingFileIds READ changingFileIds NOTIFY typeChangesChanged)
    Q_PROPERTY(QVariantList changingQuizSetIds READ changingQuizSetIds NOTIFY typeChangesChanged)
    // The text of the grant page's "Number of Access Times" field.
    Q_PROPERTY(QString accessTimes READ accessTimes WRITE setAccessTimes NOTIFY accessTimesChanged)

public:
    static constexpr int kPageSize = 20;

    enum class ListKind { grantedFiles, notGrantedFiles, grantedQuizSets, notGrantedQuizSets };

    // The loading state of one list besides its records; the flags follow its loader.
    struct ListState
    {
        // The latest paging block an answer brought; none until one has.
        std::optional<PaginationMeta> pagination;
        // Page 1 has been taken since the last refresh: further loads ask for the next page.
        bool firstPageTaken = false;
        bool isLoading = false;
        bool isLoadingMore = false;
        // The last load of this list failed; screens stop filling the view until the
        // user scrolls or refreshes.
        bool lastLoadFailed = false;
    };

    explicit AccessControlViewModel(QObject *parent = nullptr);
    ~AccessControlViewModel() override;

    [[nodiscard]] const QList<UserGrantedFile> &grantedFiles() const { return m_grantedFiles.records(); }
    [[nodiscard]] const QList<UserGrantedFile> &notGrantedFiles() const { return m_notGrantedFiles.records(); }
    [[nodiscard]] const QList<UserGrantedQuizSet> &grantedQuizSets() const { return m_grantedQuizSets.records(); }
    [[nodiscard]] const QList<UserGrantedQuizSet> &notGrantedQuizSets() const { return m_notGrantedQuizSets.records(); }
    [[nodiscard]] const ListState &state(ListKind kind) const { return m_states[int(kind)]; }
    [[nodiscard]] PagedListModel *model(ListKind kind) const;

    [[nodiscard]] PagedListModel *grantedFilesModel() const { return m_grantedFiles.shown(); }
    [[nodiscard]] PagedListModel *notGrantedFilesModel() const { return m_notGrantedFiles.shown(); }
    [[nodiscard]] PagedListModel *grantedQuizSetsModel() const { return m_grantedQuizSets.shown(); }
    [[nodiscard]] PagedListModel *notGrantedQuizSetsModel() const { return m_notGrantedQuizSets.shown(); }

    // A list is exhausted once page 1 has come and its paging has ended: the block said
    // no next page follows, or no block came, or a page brought nothing new.
    [[nodiscard]] bool isExhausted(ListKind kind) const;
    // The screens' test before asking for a next page: page 1 taken, more promised, and
    // neither busy flag of that list set.
    [[nodiscard]] bool canLoadNextPage(ListKind kind) const;
    [[nodiscard]] bool isAnyLoading() const;
    [[nodiscard]] bool isGranting() const { return m_isGranting; }
    [[nodiscard]] qint64 userId() const { return m_userId; }

    // Loads the next page of one list, or page 1 again with refresh.
    QCoro::Task<> fetchGrantedFiles(qint64 userId, bool refresh = false);
    QCoro::Task<> fetchNotGrantedFiles(qint64 userId, bool refresh = false);
    QCoro::Task<> fetchGrantedQuizSets(qint64 userId, bool refresh = false);
    QCoro::Task<> fetchNotGrantedQuizSets(qint64 userId, bool refresh = false);
    QCoro::Task<> fetchList(ListKind kind, qint64 userId, bool refresh);
    // The four loads at once; completes when all four have.
    QCoro::Task<> fetchAllUserGrantData(qint64 userId, bool refresh = false);
    QCoro::Task<> refreshAllData(qint64 userId);

    // Sets (does not flip) the tick of one item.
    Q_INVOKABLE void toggleFileSelection(qint64 fileId, bool selected);
    Q_INVOKABLE void toggleQuizSetSelection(qint64 quizSetId, bool selected);
    Q_INVOKABLE void clearSelections();
    [[nodiscard]] Q_INVOKABLE bool isFileSelected(qint64 fileId) const { return m_fileSelections.value(fileId, false); }
    [[nodiscard]] Q_INVOKABLE bool isQuizSetSelected(qint64 quizSetId) const
    {
        return m_quizSetSelections.value(quizSetId, false);
    }
    // The ticked ids, in the order they were first ticked since the last clear.
    [[nodiscard]] QList<qint64> selectedFileIds() const;
    [[nodiscard]] QList<qint64> selectedQuizSetIds() const;
    [[nodiscard]] int selectedFileCount() const { return int(selectedFileIds().size()); }
    [[nodiscard]] int selectedQuizSetCount() const { return int(selectedQuizSetIds().size()); }
    // Every id ticked since the last clear, with its tick.
    [[nodiscard]] const QHash<qint64, bool> &fileSelections() const { return m_fileSelections; }
    [[nodiscard]] const QHash<qint64, bool> &quizSetSelections() const { return m_quizSetSelections; }

    [[nodiscard]] QString accessTimes() const { return m_accessTimes; }
    void setAccessTimes(const QString &text);

    // Grants or revokes one item for one learner ("grant" or "revoke"; "file" or
    // "quiz_set") and shows the answer as a banner on the context's screen; completes with
    // whether the backend accepted the change.
    QCoro::Task<bool> grantAccess(QObject *context, QString action, qint64 itemId, QString itemType, qint64 userId);
    // Sets who may open a file or quiz set ("all", "logged_in", "private"); on success the
    // folder's list reloads the page it is on, without a banner. One change at a time per
    // item: a change asked while another of the same item is on its way sends nothing. A
    // change waits for its answer however late: past the usual deadline the screen is told
    // that no answer has come yet, and the answer is still acted on when it comes.
    QCoro::Task<> updateFileAssignType(QObject *context, FolderFilesViewModel *filesViewModel, qint64 folderId,
                                       qint64 fileId, QString accessType);
    QCoro::Task<> updateQuizSetAssignType(QObject *context, FolderQuizSetsViewModel *quizSetsViewModel,
                                          qint64 folderId, qint64 quizSetId, QString accessType);

    [[nodiscard]] bool isFileTypeChanging(qint64 fileId) const { return m_changingFiles.contains(fileId); }
    [[nodiscard]] bool isQuizSetTypeChanging(qint64 quizSetId) const { return m_changingQuizSets.contains(quizSetId); }
    [[nodiscard]] QVariantList changingFileIds() const;
    [[nodiscard]] QVariantList changingQuizSetIds() const;

    // QML entry points over the coroutines above.
    Q_INVOKABLE void loadAll(qint64 userId, bool refresh = false);
    Q_INVOKABLE QCoro::QmlTask refreshAll(qint64 userId);
    // The next page of one list ("grantedFiles", "notGrantedFiles", ...) when the screens'
    // test allows it.
    Q_INVOKABLE void loadNextPage(const QString &list);
    Q_INVOKABLE QCoro::QmlTask grant(QObject *context, const QString &action, qint64 itemId, const QString &itemType,
                                     qint64 userId);
    Q_INVOKABLE QCoro::QmlTask setFileAccessType(QObject *context, FolderFilesViewModel *filesViewModel,
                                                 qint64 folderId, qint64 fileId, const QString &accessType);
    Q_INVOKABLE QCoro::QmlTask setQuizSetAccessType(QObject *context, FolderQuizSetsViewModel *quizSetsViewModel,
                                                    qint64 folderId, qint64 quizSetId, const QString &accessType);

Q_SIGNALS:
    void changed();
    void accessTimesChanged();
    void typeChangesChanged();

private:
    using FileLoader = PagedLoader<UserGrantedFile, GrantedFileListModel>;
    using QuizSetLoader = PagedLoader<UserGrantedQuizSet, GrantedQuizSetListModel>;

    void notify();
    [[nodiscard]] ListState &stateOf(ListKind kind) { return m_states[int(kind)]; }
    [[nodiscard]] FileLoader::Settings fileSettings(ListKind kind);
    [[nodiscard]] QuizSetLoader::Settings quizSetSettings(ListKind kind);
    // Reads the paging block of one list's answer into its state and loader.
    template<typename Loader>
    void readPaging(ListKind kind, Loader &loader, const Json &answer);
    template<typename Loader>
    [[nodiscard]] QCoro::Task<> fetchWith(Loader &loader, ListKind kind, qint64 userId, bool refresh);
    // Whether the list may load a next page, busy flags aside.
    [[nodiscard]] bool promisesMore(ListKind kind) const;
    // Posts a new access type and waits for the answer; true when the backend took it, else
    // its answer (or the failure after the prefix) is shown on the screen.
    [[nodiscard]] QCoro::Task<bool> postAccessType(QPointer<QObject> screen, QString url, QString accessType,
                                                   QString failurePrefix);
    // One item's change, unless another of the same item is on its way (then nothing is
    // sent and it completes with false); running holds the ids of the changes on their way.
    [[nodiscard]] QCoro::Task<bool> changeAccessType(QSet<qint64> &running, qint64 itemId, QPointer<QObject> screen,
                                                     QString url, QString accessType, QString failurePrefix);
    // The folder list reload after an access-type change.
    static void reloadFolderFiles(FolderFilesViewModel *filesViewModel, QObject *context, qint64 folderId);
    static void reloadFolderQuizSets(FolderQuizSetsViewModel *quizSetsViewModel, QObject *context, qint64 folderId);

    ListState m_states[4];
    FileLoader m_grantedFiles;
    FileLoader m_notGrantedFiles;
    QuizSetLoader m_grantedQuizSets;
    QuizSetLoader m_notGrantedQuizSets;
    qint64 m_userId = 0;
    QHash<qint64, bool> m_fileSelections;
    QHash<qint64, bool> m_quizSetSelections;
    // The ids of each map in the order they first entered it.
    QList<qint64> m_fileTickOrder;
    QList<qint64> m_quizSetTickOrder;
    QString m_accessTimes;
    bool m_isGranting = false;
    QSet<qint64> m_changingFiles;
    QSet<qint64> m_changingQuizSets;
    NetworkApiService m_api;
};
