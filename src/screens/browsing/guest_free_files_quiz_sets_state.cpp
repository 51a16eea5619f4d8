/*
 * Holds no folders and no search term of its own: each call goes straight to the view model, whose
 * changed signal is passed on as this object's changed, so that the page reads its texts and flags
 * again.
 */
#include "screens/browsing/guest_free_files_quiz_sets_state.h"

#include "screens/navigation.h"

GuestFreeFilesQuizSetsState::GuestFreeFilesQuizSetsState(QObject *parent)
    : QObject(parent)
    , m_viewModel(new PublicFolderViewModel(this))
{
    connect(m_viewModel, &PublicFolderViewModel::changed, this, &GuestFreeFilesQuizSetsState::changed);
}

QString GuestFreeFilesQuizSetsState::countText() const
{
    return QString::number(m_viewModel->shownFolders().size()) + QStringLiteral(" folders available");
}

bool GuestFreeFilesQuizSetsState::showSpinner() const
{
    // While further pages are fetched to find a match, the search is still under way.
    return !showList() && (m_viewModel->isFoldersLoading() || m_viewModel->isFoldersLoadingMore());
}

void GuestFreeFilesQuizSetsState::setSearchText(const QString &text)
{
    m_viewModel->searchFolders(text);
}

void GuestFreeFilesQuizSetsState::refresh()
{
    m_viewModel->fetchFolders();
}

void GuestFreeFilesQuizSetsState::openFolder(int row, QObject *page)
{
    const QList<PublicFolder> &shown = m_viewModel->shownFolders();
    // The row counts within the folders the search lets through. With three of them shown, rows 0
    // to 2 open and row 3 or -1 does nothing.
    if (row < 0 || row >= shown.size())
        return;
    const PublicFolder &folder = shown.at(row);
    Navigation().push(page, QStringLiteral("GuestFolderContentPage"),
                      {{QStringLiteral("folderId"), folder.id}, {QStringLiteral("folderName"), folder.name}});
}
