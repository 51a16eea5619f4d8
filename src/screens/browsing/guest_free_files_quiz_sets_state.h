#pragma once

#include "model/browsing/public_folder.h"
#include "view_model/browsing/public_folder_view_model.h"
#include "view_model/paged_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the guest's public folder list shows: the folders the view model's local search lets
// through, the header count and which of spinner, list and empty state stands. The page owns
// it, and it owns the page's PublicFolderViewModel.
class GuestFreeFilesQuizSetsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PublicFolderViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(PagedListModel *shownFolders READ shownFolders CONSTANT)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(bool showList READ showList NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)

public:
    explicit GuestFreeFilesQuizSetsState(QObject *parent = nullptr);

    [[nodiscard]] PublicFolderViewModel *viewModel() const { return m_viewModel; }
    [[nodiscard]] PagedListModel *shownFolders() const { return m_viewModel->foldersModel(); }
    [[nodiscard]] QString query() const { return m_viewModel->folderSearch(); }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] bool showList() const { return !m_viewModel->shownFolders().isEmpty(); }
    [[nodiscard]] bool showEmpty() const { return !showSpinner() && !showList(); }
    [[nodiscard]] bool isRefreshing() const { return m_viewModel->isFoldersLoading(); }
    [[nodiscard]] bool isLoadingMore() const { return m_viewModel->isFoldersLoadingMore(); }

    // The search field's whole text; matched in lower case, not trimmed.
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openFolder(int row, QObject *page);

Q_SIGNALS:
    void changed();

private:
    PublicFolderViewModel *m_viewModel;
};
