#pragma once

#include "model/browsing/public_file.h"
#include "screens/browsing/content_downloader.h"
#include "screens/browsing/file_open_guard.h"
#include "model/browsing/public_quiz_set.h"
#include "view_model/browsing/public_folder_view_model.h"
#include "view_model/paged_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the guest's page of one public folder shows: its quiz sets of access type "all"
// and its active files of access type "all" (the backend's lists may hold others), which
// of spinner, list and empty state stands, and what a tap on a quiz set opens. The page owns it, and it owns the page's PublicFolderViewModel.
class GuestFolderContentState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double folderId READ folderId WRITE setFolderId NOTIFY folderChanged)
    Q_PROPERTY(QString folderName READ folderName WRITE setFolderName NOTIFY folderChanged)
    Q_PROPERTY(PublicFolderViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(PagedListModel *visibleFiles READ visibleFiles CONSTANT)
    Q_PROPERTY(PagedListModel *visibleQuizSets READ visibleQuizSets CONSTANT)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(bool showList READ showList NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)
    // The running download: its progress and Cancel.
    Q_PROPERTY(ContentDownloader *downloader READ downloader CONSTANT)
    Q_PROPERTY(FileOpenGuard *openingFiles READ openingFiles CONSTANT)

public:
    explicit GuestFolderContentState(QObject *parent = nullptr);
    [[nodiscard]] ContentDownloader *downloader() const { return m_downloader; }

    [[nodiscard]] qint64 folderId() const { return m_folderId; }
    void setFolderId(qint64 folderId);
    [[nodiscard]] QString folderName() const { return m_folderName; }
    void setFolderName(const QString &name);
    [[nodiscard]] PublicFolderViewModel *viewModel() const { return m_viewModel; }
    [[nodiscard]] PagedListModel *visibleFiles() const { return m_viewModel->folderFilesModel(); }
    [[nodiscard]] PagedListModel *visibleQuizSets() const { return m_viewModel->folderQuizSetsModel(); }
    [[nodiscard]] const QList<PublicFile> &visibleFileRecords() const { return m_viewModel->shownFolderFiles(); }
    [[nodiscard]] const QList<PublicQuizSet> &visibleQuizSetRecords() const
    {
        return m_viewModel->shownFolderQuizSets();
    }

    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] bool showList() const;
    [[nodiscard]] bool showEmpty() const { return !showSpinner() && !showList(); }
    [[nodiscard]] bool isLoadingMore() const;
    [[nodiscard]] FileOpenGuard *openingFiles() const { return m_openingFiles; }

    // The rules of what a guest sees, after lower-casing and without trimming.
    [[nodiscard]] static bool isVisible(const PublicFile &file);
    [[nodiscard]] static bool isVisible(const PublicQuizSet &quizSet);

    // Both first pages, together.
    Q_INVOKABLE void load();
    // The quiz player, as a guest.
    Q_INVOKABLE void openQuizSet(int row, QObject *page) const;
    // Downloads a file without session headers, saves it and opens it; nothing while that
    // file's download still runs.
    Q_INVOKABLE void openFile(int row);
    // The name a file is saved under: its name made safe, then the extension of its path.
    [[nodiscard]] static QString savedName(const PublicFile &file);

Q_SIGNALS:
    void folderChanged();
    void changed();
    void message(const QString &text, const QColor &colour, int durationMs);

private:
    qint64 m_folderId = 0;
    QString m_folderName;
    PublicFolderViewModel *m_viewModel;
    ContentDownloader *m_downloader;
    FileOpenGuard *m_openingFiles;
};
