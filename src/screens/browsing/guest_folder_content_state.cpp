#include "screens/browsing/guest_folder_content_state.h"

#include "data/storage/file_downloads.h"
#include "endpoints/url_builder.h"
#include "screens/navigation.h"
#include "utils/display_text.h"

GuestFolderContentState::GuestFolderContentState(QObject *parent)
    : QObject(parent)
    , m_viewModel(new PublicFolderViewModel(this))
    , m_downloader(new ContentDownloader(this))
    , m_openingFiles(new FileOpenGuard(this))
{
    m_viewModel->showOnly([](const PublicFile &file) { return isVisible(file); },
                          [](const PublicQuizSet &quizSet) { return isVisible(quizSet); });
    connect(m_viewModel, &PublicFolderViewModel::changed, this, &GuestFolderContentState::changed);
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
    return !visibleFileRecords().isEmpty() || !visibleQuizSetRecords().isEmpty() || m_viewModel->isFolderFilesLoading()
        || m_viewModel->isFolderQuizSetsLoading() || isLoadingMore();
}

void GuestFolderContentState::load()
{
    m_viewModel->loadFolderContent(m_folderId);
}

void GuestFolderContentState::openQuizSet(int row, QObject *page) const
{
    if (row < 0 || row >= visibleQuizSetRecords().size())
        return;
    const PublicQuizSet &quizSet = visibleQuizSetRecords().at(row);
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
    if (row < 0 || row >= visibleFileRecords().size())
        return;
    const PublicFile file = visibleFileRecords().at(row);
    // The path is the backend's; each of its segments is encoded, and no session goes with it.
    m_openingFiles->open(row, [this, file] {
        return m_downloader->saveAndOpen(QUrl(UrlBuilder::apiPath(file.filePath)), file.name, savedName(file), false);
    });
}
