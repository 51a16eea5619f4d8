#include "screens/browsing/guest_free_files_quiz_sets_state.h"

#include "screens/browsing/browsing_paging.h"
#include "screens/navigation.h"

GuestFreeFilesQuizSetsState::GuestFreeFilesQuizSetsState(QObject *parent)
    : QObject(parent)
    , m_viewModel(new PublicFolderViewModel(this))
    , m_shown(new RecordListModel<PublicFolder>(PublicFolderViewModel::folderRoles(), this))
{
    connect(m_viewModel, &PublicFolderViewModel::changed, this, &GuestFreeFilesQuizSetsState::rebuild);
}

QString GuestFreeFilesQuizSetsState::countText() const
{
    return QString::number(m_shown->count()) + QStringLiteral(" folders available");
}

bool GuestFreeFilesQuizSetsState::showSpinner() const
{
    // While further pages are fetched to find a match, the search is still under way.
    return m_shown->count() == 0 && (m_viewModel->isFoldersLoading() || m_viewModel->isFoldersLoadingMore());
}

void GuestFreeFilesQuizSetsState::setSearchText(const QString &text)
{
    const QString query = text.toLower();
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

void GuestFreeFilesQuizSetsState::refresh()
{
    m_viewModel->fetchFolders();
}

void GuestFreeFilesQuizSetsState::rebuild()
{
    QList<PublicFolder> wanted;
    for (const PublicFolder &folder : m_viewModel->folders()) {
        if (m_query.isEmpty() || folder.name.toLower().contains(m_query))
            wanted.append(folder);
    }
    BrowsingPaging::showRecords(*m_shown, wanted, [](const PublicFolder &a, const PublicFolder &b) { return a.id == b.id; });
    Q_EMIT changed();
}

void GuestFreeFilesQuizSetsState::scrolled(qreal offset, qreal maxOffset)
{
    // The search does not matter here: paging goes on while a search is typed.
    if (BrowsingPaging::nearEnd(offset, maxOffset))
        m_viewModel->fetchFoldersNextPage();
}

void GuestFreeFilesQuizSetsState::laidOut(qreal maxOffset)
{
    // After a failed page only a scroll asks again, so a broken answer is not asked in a loop.
    if (BrowsingPaging::viewUnfilled(maxOffset, m_shown->count()) && !m_viewModel->foldersLoadFailed())
        m_viewModel->fetchFoldersNextPage();
}

void GuestFreeFilesQuizSetsState::openFolder(int row, QObject *page)
{
    if (row < 0 || row >= m_shown->count())
        return;
    const PublicFolder &folder = m_shown->at(row);
    Navigation().push(page, QStringLiteral("GuestFolderContentPage"),
                      {{QStringLiteral("folderId"), folder.id}, {QStringLiteral("folderName"), folder.name}});
}
