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
    m_folders->fetchFoldersAsync(page);
}

const FolderModelv2 *FolderListPageState::shownFolder(int row) const
{
    if (!m_folders || row < 0 || row >= m_folders->filteredFolders().size())
        return nullptr;
    return &m_folders->filteredFolders().at(row);
}
