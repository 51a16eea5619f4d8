#pragma once

#include "screens/browsing/content_downloader.h"
#include "view_model/catalogue/file_list_model.h"
#include "view_model/catalogue/quiz_set_list_model.h"
#include "view_model/catalogue/folder_files_view_model.h"
#include "view_model/catalogue/folder_quiz_sets_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the learner's free-content page of one folder shows: its published quiz sets and
// active files (the backend decides what a learner may see; the view models show only
// these), which of spinner, list and empty panel stands, and what a tap opens. The page owns
// it and it owns the page's file and quiz-set view models.
class FreeForLoginState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folderIdText READ folderIdText WRITE setFolderIdText NOTIFY setupChanged)
    Q_PROPERTY(QString folderName READ folderName WRITE setFolderName NOTIFY setupChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY setupChanged)
    Q_PROPERTY(bool isAdmin MEMBER m_isAdmin NOTIFY setupChanged)
    Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY setupChanged)
    Q_PROPERTY(QString sessionEmail MEMBER m_sessionEmail NOTIFY setupChanged)
    Q_PROPERTY(bool validFolderId READ validFolderId NOTIFY setupChanged)
    Q_PROPERTY(QString invalidIdText READ invalidIdText NOTIFY setupChanged)
    Q_PROPERTY(PagedListModel *visibleFiles READ visibleFiles CONSTANT)
    Q_PROPERTY(PagedListModel *visibleQuizSets READ visibleQuizSets CONSTANT)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)
    Q_PROPERTY(ContentDownloader *downloader READ downloader CONSTANT)

public:
    explicit FreeForLoginState(QObject *parent = nullptr);

    [[nodiscard]] QString folderIdText() const { return m_folderIdText; }
    void setFolderIdText(const QString &text);
    // Clipped to what the header shows (see DisplayText).
    [[nodiscard]] QString folderName() const { return m_folderName; }
    void setFolderName(const QString &name);
    [[nodiscard]] bool validFolderId() const { return m_folderId.has_value(); }
    [[nodiscard]] QString invalidIdText() const;
    [[nodiscard]] PagedListModel *visibleFiles() const { return m_filesViewModel->filteredFilesModel(); }
    [[nodiscard]] PagedListModel *visibleQuizSets() const { return m_quizSetsViewModel->filteredQuizSetsModel(); }
    [[nodiscard]] const QList<FileModel> &visibleFileRecords() const { return m_filesViewModel->filteredFiles(); }
    [[nodiscard]] const QList<QuizSetModel> &visibleQuizSetRecords() const
    {
        return m_quizSetsViewModel->filteredQuizSets();
    }
    [[nodiscard]] FolderFilesViewModel *filesViewModel() const { return m_filesViewModel; }
    [[nodiscard]] FolderQuizSetsViewModel *quizSetsViewModel() const { return m_quizSetsViewModel; }
    [[nodiscard]] ContentDownloader *downloader() const { return m_downloader; }

    // "spinner", "list" or "empty".
    [[nodiscard]] QString body() const;
    [[nodiscard]] bool isLoadingMore() const;

    // Statuses compared in lower case; a missing status never matches.
    [[nodiscard]] static bool isVisible(const FileModel &file);
    [[nodiscard]] static bool isVisible(const QuizSetModel &quizSet);
    // The local name of an opened file: its name made safe ("file" without one), then
    // "." and its extension when it has one.
    [[nodiscard]] static QString openedName(const FileModel &file);

    // Loads both lists from page 1 (also after the quiz loader has left).
    Q_INVOKABLE void load(QObject *page);
    Q_INVOKABLE void openFile(int row);
    // True when the quiz player's loader was pushed, for the page to watch it.
    Q_INVOKABLE bool openQuizSet(int row, QObject *page) const;

Q_SIGNALS:
    void setupChanged();
    void changed();
    void message(const QString &text, const QColor &colour, int durationMs);

private:
    QString m_folderIdText;
    std::optional<qint64> m_folderId;
    QString m_folderName;
    QString m_email;
    bool m_isAdmin = false;
    QString m_fullName;
    QString m_sessionEmail;
    FolderFilesViewModel *m_filesViewModel;
    FolderQuizSetsViewModel *m_quizSetsViewModel;
    ContentDownloader *m_downloader;
};
