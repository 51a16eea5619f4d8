#include "screens/browsing/guest_folder_content_state.h"

#include "data/storage/file_downloads.h"
#include "endpoints/url_builder.h"
#include "screens/browsing/browsing_paging.h"
#include "screens/navigation.h"
#include "utils/display_text.h"

GuestFolderContentState::GuestFolderContentState(QObject *parent)
    : QObject(parent)
    , m_viewModel(new PublicFolderViewModel(this))
    , m_files(new RecordListModel<PublicFile>(PublicFolderViewModel::fileRoles(), this))
    , m_quizSets(new RecordListModel<PublicQuizSet>(PublicFolderViewModel::quizSetRoles(), this))
    , m_downloader(new ContentDownloader(this))
{
    connect(m_viewModel, &PublicFolderViewModel::changed, this, &GuestFolderContentState::rebuild);
    connect(m_downloader, &ContentDownloader::message, this, &GuestFolderContentState::message);
}

void GuestFolderContentState::setFolderId(qint64 folderId)
{
    if (m_folderId == folderId)
        return;
    m_folderId = folderId;
    Q_EMIT folderChanged();
}

void GuestFolderContentState::setFolderName(const QString &fullName)
{
    // Shown in the header and on every card; no more of it than they show.
    if (DisplayText::assignClipped(m_folderName, fullName))
        Q_EMIT folderChanged();
}

bool GuestFolderContentState::isVisible(const PublicFile &file)
{
    return file.accessType.toLower() == QLatin1String("all") && file.status.toLower() == QLatin1String("active");
}

bool GuestFolderContentState::isVisible(const PublicQuizSet &quizSet)
{
    return quizSet.accessType.toLower() == QLatin1String("all");
}

bool GuestFolderContentState::isLoadingMore() const
{
    return m_viewModel->isFolderFilesLoadingMore() || m_viewModel->isFolderQuizSetsLoadingMore();
}

bool GuestFolderContentState::showSpinner() const
{
    return m_viewModel->isFolderFilesLoading() && m_viewModel->isFolderQuizSetsLoading()
        && m_viewModel->folderFiles().isEmpty() && m_viewModel->folderQuizSets().isEmpty();
}

bool GuestFolderContentState::showList() const
{
    if (showSpinner())
        return false;
    // While later pages are fetched to find public items, the list stands with its spinner row.
    return m_files->count() > 0 || m_quizSets->count() > 0 || m_viewModel->isFolderFilesLoading()
        || m_viewModel->isFolderQuizSetsLoading() || isLoadingMore();
}

void GuestFolderContentState::load()
{
    m_viewModel->loadFolderContent(m_folderId);
}

void GuestFolderContentState::rebuild()
{
    QList<PublicFile> files;
    for (const PublicFile &file : m_viewModel->folderFiles()) {
        if (isVisible(file))
            files.append(file);
    }
    QList<PublicQuizSet> quizSets;
    for (const PublicQuizSet &quizSet : m_viewModel->folderQuizSets()) {
        if (isVisible(quizSet))
            quizSets.append(quizSet);
    }
    BrowsingPaging::showRecords(*m_files, files, [](const PublicFile &a, const PublicFile &b) { return a.id == b.id; });
    BrowsingPaging::showRecords(*m_quizSets, quizSets,
                                [](const PublicQuizSet &a, const PublicQuizSet &b) { return a.id == b.id; });
    Q_EMIT changed();
}

void GuestFolderContentState::scrolled(qreal offset, qreal maxOffset)
{
    if (!BrowsingPaging::nearEnd(offset, maxOffset))
        return;
    // Each list decides by itself whether another page exists.
    m_viewModel->fetchFolderFilesNextPage(m_folderId);
    m_viewModel->fetchFolderQuizSetsNextPage(m_folderId);
}

void GuestFolderContentState::laidOut(qreal maxOffset)
{
    if (!BrowsingPaging::viewUnfilled(maxOffset, int(m_files->count() + m_quizSets->count())))
        return;
    // A list whose last page failed waits for a scroll or a retry.
    if (!m_viewModel->folderFilesLoadFailed())
        m_viewModel->fetchFolderFilesNextPage(m_folderId);
    if (!m_viewModel->folderQuizSetsLoadFailed())
        m_viewModel->fetchFolderQuizSetsNextPage(m_folderId);
}

void GuestFolderContentState::openQuizSet(int row, QObject *page) const
{
    if (row < 0 || row >= m_quizSets->count())
        return;
    const PublicQuizSet &quizSet = m_quizSets->at(row);
    Navigation().push(page, QStringLiteral("UserQuizLoadPage"),
                      {{QStringLiteral("quizSetId"), quizSet.id},
                       {QStringLiteral("quizSetName"), quizSet.title},
                       {QStringLiteral("folderId"), QString::number(m_folderId)},
                       {QStringLiteral("folderName"), m_folderName},
                       {QStringLiteral("userEmail"), QStringLiteral("guest")},
                       {QStringLiteral("isAdmin"), false},
                       {QStringLiteral("fullName"), QStringLiteral("Guest")},
                       {QStringLiteral("sessionEmail"), QString()}});
}

QString GuestFolderContentState::savedName(const PublicFile &file)
{
    const QString extension = ContentDownloader::extensionFrom(file.filePath);
    return FileDownloads::cleanFileName(extension.isEmpty() ? file.name : file.name + QLatin1Char('.') + extension);
}

void GuestFolderContentState::openFile(int row)
{
    if (row < 0 || row >= m_files->count())
        return;
    const PublicFile file = m_files->at(row);
    // The path is the backend's; each of its segments is encoded, and no session goes with it.
    m_downloader->saveAndOpen(QUrl(UrlBuilder::apiPath(file.filePath)), file.name, savedName(file), false);
}
