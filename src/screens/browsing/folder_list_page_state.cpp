#include "screens/browsing/folder_list_page_state.h"

void FolderListPageState::setFolders(UpdatedFolderViewModel *folders)
{
    if (m_folders == folders)
        return;
    if (m_folders)
        disconnect(m_folders, nullptr, this, nullptr);
    m_folders = folders;
    if (m_folders)
        connect(m_folders, &UpdatedFolderViewModel::changed, this, &FolderListPageState::changed);
    Q_EMIT foldersChanged();
    Q_EMIT changed();
}

QString FolderListPageState::folderIdText(const FolderModelv2 &folder)
{
    return folder.id ? QString::number(*folder.id) : QString();
}

void FolderListPageState::refresh(QObject *page)
{
    if (!m_folders)
        return;
    restartFilling();
    m_folders->fetchFoldersAsync(page);
}

const FolderModelv2 *FolderListPageState::shownFolder(int row) const
{
    if (!m_folders || row < 0 || row >= m_folders->filteredFolders().size())
        return nullptr;
    return &m_folders->filteredFolders().at(row);
}

bool FolderListPageState::canAskNextPage() const
{
    return m_folders && !m_folders->isLoading() && !m_folders->isFetchingMore()
        && m_folders->currentPage() < m_folders->lastPage();
}

void FolderListPageState::askNextPageNearEnd(bool nearEnd, QObject *page)
{
    if (nearEnd && canAskNextPage())
        m_folders->fetchNextPageAsync(page);
}

void FolderListPageState::askNextPageToFill(bool unfilled, QObject *page)
{
    if (!unfilled || !canAskNextPage() || m_folders->currentPage() == m_filledOnPage)
        return;
    m_filledOnPage = m_folders->currentPage();
    m_folders->fetchNextPageAsync(page);
}
