/*
 * Turns the shared folder list into the page's count line, body and rows, and opens a row with the
 * learner's details attached. The list may be absent, so each reader tests it first. start() has
 * to run before openFolder() for the stored name and e-mail to go along.
 */
#include "screens/browsing/login_user_free_files_quiz_sets_state.h"

#include "screens/navigation.h"

// m_searched limits the clearing to a page that has searched itself; a term set elsewhere stays
// when this page goes without having searched.
LoginUserFreeFilesQuizSetsState::~LoginUserFreeFilesQuizSetsState()
{
    // A term typed here would otherwise stay on the shared list and filter the EPS section.
    if (m_folders && m_searched && !m_folders->search().isEmpty())
        m_folders->searchFolders(QString());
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
    // A reload keeps rows that are already there; the spinner stands only while nothing passes the
    // filter.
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
    const std::optional<UserModel> user = m_session ? m_session->user() : std::nullopt;
    // Without a session or user both become empty, and storedEmail() then falls back to the page's
    // own e-mail.
    m_storedFullName = user ? user->fullName.value_or(QString()) : QString();
    m_storedEmail = user ? user->email.value_or(QString()) : QString();
    Q_EMIT storedChanged();
    refresh(page);
}

void LoginUserFreeFilesQuizSetsState::setSearchText(const QString &text)
{
    if (!m_folders)
        return;
    m_searched = true;
    m_folders->searchFolders(text);
}

void LoginUserFreeFilesQuizSetsState::openFolder(int row, QObject *page) const
{
    const FolderModelv2 *folder = shownFolder(row);
    if (!folder)
        return;
    Navigation().push(page, QStringLiteral("FreeForLoginPage"),
                      {{QStringLiteral("folderId"), folderIdText(*folder)},
                       {QStringLiteral("folderName"), folder->name.value_or(QString())},
                       {QStringLiteral("email"), m_email},
                       {QStringLiteral("isAdmin"), m_isAdmin},
                       {QStringLiteral("fullName"), m_storedFullName},
                       {QStringLiteral("sessionEmail"), storedEmail()}});
}
