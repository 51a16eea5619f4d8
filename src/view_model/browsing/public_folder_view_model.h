#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The guest's free content: public folders and, for one folder, its files and quiz
// sets. Until the guest content pages are built it holds only its starting state.
class PublicFolderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList folders READ folders NOTIFY changed)
    Q_PROPERTY(bool isFoldersLoading READ isFoldersLoading NOTIFY changed)
    Q_PROPERTY(bool isFoldersLoadingMore READ isFoldersLoadingMore NOTIFY changed)
    Q_PROPERTY(bool hasFoldersNextPage READ hasFoldersNextPage NOTIFY changed)
    Q_PROPERTY(bool hasFolderFilesNextPage READ hasFolderFilesNextPage NOTIFY changed)
    Q_PROPERTY(bool hasFolderQuizSetsNextPage READ hasFolderQuizSetsNextPage NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] QVariantList folders() const { return m_folders; }
    [[nodiscard]] bool isFoldersLoading() const { return m_isFoldersLoading; }
    [[nodiscard]] bool isFoldersLoadingMore() const { return m_isFoldersLoadingMore; }
    [[nodiscard]] bool hasFoldersNextPage() const { return m_foldersCurrentPage < m_foldersLastPage; }
    [[nodiscard]] bool hasFolderFilesNextPage() const { return m_hasFolderFilesNextPage; }
    [[nodiscard]] bool hasFolderQuizSetsNextPage() const { return m_hasFolderQuizSetsNextPage; }

Q_SIGNALS:
    void changed();

private:
    QVariantList m_folders;
    bool m_isFoldersLoading = false;
    bool m_isFoldersLoadingMore = false;
    int m_foldersCurrentPage = 1;
    int m_foldersLastPage = 1;
    int m_foldersTotal = 0;

    QVariantList m_folderFiles;
    bool m_isFolderFilesLoading = false;
    bool m_isFolderFilesLoadingMore = false;
    int m_folderFilesPage = 1;
    int m_folderFilesTotalPages = 1;
    int m_folderFilesTotalItems = 0;
    bool m_hasFolderFilesNextPage = false;

    QVariantList m_folderQuizSets;
    bool m_isFolderQuizSetsLoading = false;
    bool m_isFolderQuizSetsLoadingMore = false;
    int m_folderQuizSetsPage = 1;
    int m_folderQuizSetsTotalPages = 1;
    int m_folderQuizSetsTotalItems = 0;
    bool m_hasFolderQuizSetsNextPage = false;

    QVariantMap m_currentFolder;
};
