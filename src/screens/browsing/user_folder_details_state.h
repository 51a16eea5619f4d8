#pragma once

#include "screens/browsing/content_downloader.h"
#include "screens/browsing/file_open_guard.h"
#include "view_model/access/access_control_view_model.h"
#include "view_model/paged_list_model.h"
#include "view_model/signin/user_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

class FolderFilesViewModel;
class FolderQuizSetsViewModel;
struct FileModel;
struct QuizSetModel;

// One card of the folder page's tabs.
struct FolderEntry
{
    qint64 id = 0;
    bool isQuiz = false;
    // A learner's item granted to them; every item of the administrator's view opens.
    bool granted = true;
    QString name;
    // The card's title: the name, or "Untitled" for an administrator's item without one.
    QString title;
    QString iconPath;
    QString filePath;
    qint64 questionCount = 0;
    qint64 durationMinutes = 0;
    QString folderName;
    // The card's second line and the label of its pill.
    QString subtitle;
    QString pill;
};

// What the folder page decides: in learner mode the learner's granted items of this folder
// first and the locked ones after them (the access lists span every folder), in
// administrator mode every file and
// quiz set of the folder; the tabs' badges, busy states and empty states; and what a tap
// does (download and open a file, start a quiz, explain a lock). The page owns it and it
// owns the page's view models.
class UserFolderDetailsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folderIdText READ folderIdText WRITE setFolderIdText NOTIFY setupChanged)
    Q_PROPERTY(QString folderName READ folderName WRITE setFolderName NOTIFY setupChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY setupChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin WRITE setIsAdmin NOTIFY setupChanged)
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double userId READ userId WRITE setUserId NOTIFY setupChanged)
    Q_PROPERTY(UserViewModel *session MEMBER m_session NOTIFY setupChanged)
    Q_PROPERTY(bool validFolderId READ validFolderId NOTIFY setupChanged)
    Q_PROPERTY(QString invalidIdText READ invalidIdText NOTIFY setupChanged)
    Q_PROPERTY(QString modeLine READ modeLine NOTIFY setupChanged)
    Q_PROPERTY(PagedListModel *fileEntries READ fileEntries CONSTANT)
    Q_PROPERTY(PagedListModel *quizEntries READ quizEntries CONSTANT)
    // The paged lists each tab's cards come from, for its view to page.
    Q_PROPERTY(QVariantList filesPages READ filesPages NOTIFY setupChanged)
    Q_PROPERTY(QVariantList quizPages READ quizPages NOTIFY setupChanged)
    Q_PROPERTY(AccessControlViewModel *access READ access NOTIFY setupChanged)
    Q_PROPERTY(int filesBadge READ filesBadge NOTIFY changed)
    Q_PROPERTY(int quizBadge READ quizBadge NOTIFY changed)
    Q_PROPERTY(int grantedFileCount READ grantedFileCount NOTIFY changed)
    Q_PROPERTY(int lockedFileCount READ lockedFileCount NOTIFY changed)
    Q_PROPERTY(int grantedQuizCount READ grantedQuizCount NOTIFY changed)
    Q_PROPERTY(int lockedQuizCount READ lockedQuizCount NOTIFY changed)
    Q_PROPERTY(QString filesView READ filesView NOTIFY changed)
    Q_PROPERTY(QString quizView READ quizView NOTIFY changed)
    Q_PROPERTY(bool filesLoadingMore READ filesLoadingMore NOTIFY changed)
    Q_PROPERTY(bool quizLoadingMore READ quizLoadingMore NOTIFY changed)
    Q_PROPERTY(QString filesEmptyText READ filesEmptyText NOTIFY setupChanged)
    Q_PROPERTY(QString quizEmptyText READ quizEmptyText NOTIFY setupChanged)
    Q_PROPERTY(QString filesFailedText READ filesFailedText CONSTANT)
    Q_PROPERTY(QString quizFailedText READ quizFailedText CONSTANT)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    // The running download: its progress and Cancel.
    Q_PROPERTY(ContentDownloader *downloader READ downloader CONSTANT)
    Q_PROPERTY(FileOpenGuard *openingFiles READ openingFiles CONSTANT)
    Q_PROPERTY(QString sessionFullName READ sessionFullName NOTIFY sessionChanged)
    Q_PROPERTY(QString sessionEmail READ sessionEmail NOTIFY sessionChanged)

public:
    enum class Tab { files, quizSets };

    explicit UserFolderDetailsState(QObject *parent = nullptr);
    ~UserFolderDetailsState() override;
    [[nodiscard]] ContentDownloader *downloader() const { return m_downloader; }

    [[nodiscard]] FileOpenGuard *openingFiles() const { return m_openingFiles; }
    [[nodiscard]] QString folderIdText() const { return m_folderIdText; }
    void setFolderIdText(const QString &text);
    [[nodiscard]] QString folderName() const { return m_folderName; }
    void setFolderName(const QString &name);
    [[nodiscard]] QString email() const { return m_email; }
    void setEmail(const QString &email);
    [[nodiscard]] bool isAdmin() const { return m_isAdmin; }
    void setIsAdmin(bool isAdmin);
    [[nodiscard]] qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId);

    // The folder id parsed as a whole number; nothing for "", "abc" or "3.5".
    [[nodiscard]] static std::optional<qint64> parseFolderId(const QString &text);
    [[nodiscard]] bool validFolderId() const { return m_folderId.has_value(); }
    [[nodiscard]] qint64 folderId() const { return m_folderId.value_or(0); }
    [[nodiscard]] QString invalidIdText() const;
    [[nodiscard]] QString modeLine() const;

    [[nodiscard]] PagedListModel *fileEntries() const { return m_fileEntries; }
    [[nodiscard]] PagedListModel *quizEntries() const { return m_quizEntries; }
    [[nodiscard]] const QList<FolderEntry> &fileEntryRecords() const { return m_fileEntries->records(); }
    [[nodiscard]] const QList<FolderEntry> &quizEntryRecords() const { return m_quizEntries->records(); }
    [[nodiscard]] AccessControlViewModel *access() const { return m_access; }
    [[nodiscard]] QVariantList filesPages() const { return pagesOf(Tab::files); }
    [[nodiscard]] QVariantList quizPages() const { return pagesOf(Tab::quizSets); }

    [[nodiscard]] int filesBadge() const { return int(m_fileEntries->count()); }
    [[nodiscard]] int quizBadge() const { return int(m_quizEntries->count()); }
    [[nodiscard]] int grantedFileCount() const { return countOf(*m_fileEntries, true); }
    [[nodiscard]] int lockedFileCount() const { return countOf(*m_fileEntries, false); }
    [[nodiscard]] int grantedQuizCount() const { return countOf(*m_quizEntries, true); }
    [[nodiscard]] int lockedQuizCount() const { return countOf(*m_quizEntries, false); }
    // "spinner", "list" or "empty".
    [[nodiscard]] QString filesView() const { return viewOf(Tab::files); }
    [[nodiscard]] QString quizView() const { return viewOf(Tab::quizSets); }
    [[nodiscard]] bool filesLoadingMore() const { return isLoadingMore(Tab::files); }
    [[nodiscard]] bool quizLoadingMore() const { return isLoadingMore(Tab::quizSets); }
    [[nodiscard]] QString filesEmptyText() const;
    [[nodiscard]] QString quizEmptyText() const;
    // Under "Could not load" when a tab's lists failed and hold nothing of this folder.
    [[nodiscard]] static QString filesFailedText();
    [[nodiscard]] static QString quizFailedText();
    // A first page is on its way: the refresh button waits.
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] QString sessionFullName() const { return m_sessionFullName; }
    [[nodiscard]] QString sessionEmail() const { return m_sessionEmail; }

    // Makes the page's view models and starts the first loads; nothing for an invalid id.
    // The page is where the catalogue's banners go.
    Q_INVOKABLE void start(QObject *page);
    QCoro::Task<> refreshLists();
    // Pull-to-refresh, the refresh button and Retry; completes when the lists have reloaded.
    Q_INVOKABLE QCoro::QmlTask refresh();

    // A tap on a card. A file downloads and opens, a quiz set opens the quiz player (true
    // then, so that the page watches the player's loader), a locked item only says why. A file
    // whose download still runs is not fetched again.
    Q_INVOKABLE void openFile(int row);
    Q_INVOKABLE bool openQuizSet(int row, QObject *page);
    Q_INVOKABLE void goHome(QObject *page) const;

    // The home the button leads to: the guest home only for the e-mail "guest".
    [[nodiscard]] static bool leadsToGuestHome(const QString &email);

Q_SIGNALS:
    void setupChanged();
    void changed();
    void sessionChanged();
    void message(const QString &text, const QColor &colour, int durationMs);
    // Why a locked item does not open, shown with a closed padlock.
    void lockedMessage(const QString &text, const QColor &colour, int durationMs);

private:
    [[nodiscard]] static int countOf(const RecordListModel<FolderEntry> &entries, bool granted);
    [[nodiscard]] QString viewOf(Tab tab) const;
    [[nodiscard]] bool isLoadingMore(Tab tab) const;
    // Learner mode: whether either access list of a tab may still bring items.
    [[nodiscard]] bool mayBringMore(Tab tab) const;
    [[nodiscard]] bool learnerLoading(Tab tab) const;
    [[nodiscard]] bool learnerLoadFailed(Tab tab) const;
    [[nodiscard]] QVariantList pagesOf(Tab tab) const;
    void rebuild();
    void readSession();
    [[nodiscard]] FolderEntry adminEntry(const FileModel &file) const;
    [[nodiscard]] FolderEntry adminEntry(const QuizSetModel &quizSet) const;
    // Administrator mode, over the folder's own file and quiz-set lists.
    void startAdmin();
    void rebuildAdmin();
    QCoro::Task<> refreshAdmin();
    [[nodiscard]] bool adminBusy() const;
    [[nodiscard]] bool adminLoadingMore(Tab tab) const;
    [[nodiscard]] QString adminViewOf(Tab tab) const;

    QString m_folderIdText;
    QString m_folderName;
    QString m_email;
    bool m_isAdmin = false;
    qint64 m_userId = 0;
    std::optional<qint64> m_folderId;
    bool m_started = false;
    QPointer<UserViewModel> m_session;
    QString m_sessionFullName;
    QString m_sessionImage;
    QString m_sessionEmail;
    RecordListModel<FolderEntry> *m_fileEntries;
    RecordListModel<FolderEntry> *m_quizEntries;
    AccessControlViewModel *m_access = nullptr;
    FolderFilesViewModel *m_files = nullptr;
    FolderQuizSetsViewModel *m_quizSets = nullptr;
    QPointer<QObject> m_page;
    ContentDownloader *m_downloader;
    FileOpenGuard *m_openingFiles;
};
