#include "screens/browsing/eps_section_state.h"

#include "screens/browsing/browsing_paging.h"
#include "screens/navigation.h"
#include "view_model/signin/user_view_model.h"

void EPSSectionState::setFolders(UpdatedFolderViewModel *folders)
{
    if (m_folders == folders)
        return;
    if (m_folders)
        disconnect(m_folders, nullptr, this, nullptr);
    m_folders = folders;
    if (m_folders)
        connect(m_folders, &UpdatedFolderViewModel::changed, this, &EPSSectionState::changed);
    Q_EMIT foldersChanged();
    Q_EMIT changed();
}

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

QString EPSSectionState::folderIdText(const FolderModelv2 &folder)
{
    return folder.id ? QString::number(*folder.id) : QString();
}

QString EPSSectionState::shownName(const FolderModelv2 &folder)
{
    return folder.name.value_or(QStringLiteral("Unnamed Folder"));
}

void EPSSectionState::refresh(QObject *page)
{
    if (!m_folders)
        return;
    m_filler.reset();
    m_folders->fetchFoldersAsync(page);
}

bool EPSSectionState::canAskNextPage() const
{
    return m_folders && !m_folders->isLoading() && !m_folders->isFetchingMore()
        && m_folders->currentPage() < m_folders->lastPage();
}

void EPSSectionState::scrolled(qreal offset, qreal maxOffset, QObject *page)
{
    if (BrowsingPaging::nearEndProportional(offset, maxOffset) && canAskNextPage())
        m_folders->fetchNextPageAsync(page);
}

void EPSSectionState::laidOut(qreal maxOffset, QObject *page)
{
    // A list that cannot scroll asks for the next page itself, once for each page it is on.
    if (maxOffset > 0 || !canAskNextPage() || !m_filler.shouldAsk(m_folders->currentPage()))
        return;
    m_filler.asked(m_folders->currentPage());
    m_folders->fetchNextPageAsync(page);
}

void EPSSectionState::openFolder(int row, QObject *page)
{
    if (!m_folders || row < 0 || row >= m_folders->filteredFolders().size())
        return;
    const FolderModelv2 &folder = m_folders->filteredFolders().at(row);
    pushFolderPage(folderIdText(folder), shownName(folder), page);
}

QCoro::Task<> EPSSectionState::pushFolderPage(QString folderId, QString name, QPointer<QObject> page)
{
    QPointer<EPSSectionState> self(this);
    UserViewModel store;
    const std::optional<UserModel> user = co_await store.getUser();
    if (!self || !page)
        co_return;
    Navigation().push(page, QStringLiteral("UserFolderDetailsPage"),
                      {{QStringLiteral("folderId"), folderId},
                       {QStringLiteral("folderName"), name},
                       {QStringLiteral("email"), m_email},
                       {QStringLiteral("isAdmin"), m_isAdmin},
                       // Without a stored user the folder page opens with user id 0.
                       {QStringLiteral("userId"), user ? user->id.value_or(0) : 0}});
}
