#include "screens/browsing/eps_section_state.h"

#include "screens/navigation.h"

QString EPSSectionState::body() const
{
    if (!m_folders)
        return QStringLiteral("empty");
    const bool shown = !m_folders->filteredFolders().isEmpty();
    if (m_folders->isLoading() && !shown)
        return QStringLiteral("skeleton");
    return shown || m_folders->isLoading() ? QStringLiteral("list") : QStringLiteral("empty");
}

bool EPSSectionState::bannerVisible() const
{
    return m_folders && m_folders->total() > 0;
}

QString EPSSectionState::bannerText() const
{
    if (!m_folders)
        return QString();
    return QStringLiteral("Showing %1 of %2 folders  \u2022  Page %3 / %4")
        .arg(m_folders->filteredFolders().size())
        .arg(m_folders->total())
        .arg(m_folders->currentPage())
        .arg(m_folders->lastPage());
}

QString EPSSectionState::shownName(const FolderModelv2 &folder)
{
    return folder.name.value_or(QStringLiteral("Unnamed Folder"));
}

void EPSSectionState::openFolder(int row, QObject *page)
{
    const FolderModelv2 *folder = shownFolder(row);
    if (!folder || !page)
        return;
    // Without a stored user the folder page opens with user id 0.
    const std::optional<UserModel> user = m_session ? m_session->user() : std::nullopt;
    Navigation().push(page, QStringLiteral("UserFolderDetailsPage"),
                      {{QStringLiteral("folderId"), folderIdText(*folder)},
                       {QStringLiteral("folderName"), shownName(*folder)},
                       {QStringLiteral("email"), m_email},
                       {QStringLiteral("isAdmin"), m_isAdmin},
                       {QStringLiteral("userId"), user ? user->id.value_or(0) : 0}});
}
