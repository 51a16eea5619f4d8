#include "screens/browsing/login_user_free_files_quiz_sets_state.h"

#include "screens/browsing/browsing_paging.h"
#include "screens/browsing/eps_section_state.h"
#include "screens/navigation.h"
#include "view_model/signin/user_view_model.h"

LoginUserFreeFilesQuizSetsState::~LoginUserFreeFilesQuizSetsState()
{
    // A term typed here would otherwise stay on the shared list and filter the EPS section.
    if (m_folders && m_searched && !m_folders->search().isEmpty())
        m_folders->searchFolders(QString());
}

void LoginUserFreeFilesQuizSetsState::setFolders(UpdatedFolderViewModel *folders)
{
    if (m_folders == folders)
        return;
    if (m_folders)
        disconnect(m_folders, nullptr, this, nullptr);
    m_folders = folders;
    if (m_folders)
        connect(m_folders, &UpdatedFolderViewModel::changed, this, &LoginUserFreeFilesQuizSetsState::changed);
    Q_EMIT foldersChanged();
    Q_EMIT changed();
}

QString LoginUserFreeFilesQuizSetsState::countText() const
{
    return QString::number(m_folders ? m_folders->folders().size() : 0) + QStringLiteral(" folders available");
}

QString LoginUserFreeFilesQuizSetsState::body() const
{
    if (!m_folders)
        return QStringLiteral("empty");
    const bool shown = !m_folders->filteredFolders().isEmpty();
    if (m_folders->isLoading() && !shown)
        return QStringLiteral("spinner");
    return shown ? QStringLiteral("list") : QStringLiteral("empty");
}

bool LoginUserFreeFilesQuizSetsState::hasMoreRow() const
{
    return m_folders && m_folders->currentPage() < m_folders->lastPage();
}

void LoginUserFreeFilesQuizSetsState::start(QObject *page)
{
    readStoredUser();
    refresh(page);
}

QCoro::Task<> LoginUserFreeFilesQuizSetsState::readStoredUser()
{
    QPointer<LoginUserFreeFilesQuizSetsState> self(this);
    UserViewModel store;
    const std::optional<UserModel> user = co_await store.getUser();
    if (!self)
        co_return;
    m_storedFullName = user ? user->fullName.value_or(QString()) : QString();
    m_storedEmail = user ? user->email.value_or(QString()) : QString();
    Q_EMIT storedChanged();
}

void LoginUserFreeFilesQuizSetsState::refresh(QObject *page)
{
    if (!m_folders)
        return;
    m_filler.reset();
    m_folders->fetchFoldersAsync(page);
}

void LoginUserFreeFilesQuizSetsState::setSearchText(const QString &text)
{
    if (!m_folders)
        return;
    m_searched = true;
    m_filler.reset();
    m_folders->searchFolders(text);
}

bool LoginUserFreeFilesQuizSetsState::canAskNextPage() const
{
    return m_folders && !m_folders->isLoading() && !m_folders->isFetchingMore()
        && m_folders->currentPage() < m_folders->lastPage();
}

void LoginUserFreeFilesQuizSetsState::scrolled(qreal offset, qreal maxOffset, QObject *page)
{
    if (BrowsingPaging::nearEnd(offset, maxOffset) && canAskNextPage())
        m_folders->fetchNextPageAsync(page);
}

void LoginUserFreeFilesQuizSetsState::laidOut(qreal maxOffset, QObject *page)
{
    if (!m_folders || !canAskNextPage())
        return;
    if (!BrowsingPaging::viewUnfilled(maxOffset, int(m_folders->filteredFolders().size()))
        || !m_filler.shouldAsk(m_folders->currentPage()))
        return;
    m_filler.asked(m_folders->currentPage());
    m_folders->fetchNextPageAsync(page);
}

void LoginUserFreeFilesQuizSetsState::openFolder(int row, QObject *page) const
{
    if (!m_folders || row < 0 || row >= m_folders->filteredFolders().size())
        return;
    const FolderModelv2 &folder = m_folders->filteredFolders().at(row);
    Navigation().push(page, QStringLiteral("FreeForLoginPage"),
                      {{QStringLiteral("folderId"), EPSSectionState::folderIdText(folder)},
                       {QStringLiteral("folderName"), folder.name.value_or(QString())},
                       {QStringLiteral("email"), m_email},
                       {QStringLiteral("isAdmin"), m_isAdmin},
                       {QStringLiteral("fullName"), m_storedFullName},
                       {QStringLiteral("sessionEmail"), storedEmail()}});
}
