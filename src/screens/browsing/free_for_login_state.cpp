#include "screens/browsing/free_for_login_state.h"

#include "data/storage/file_downloads.h"
#include "screens/browsing/browsing_paging.h"
#include "screens/browsing/user_folder_details_state.h"
#include "screens/navigation.h"
#include "utils/display_text.h"

FreeForLoginState::FreeForLoginState(QObject *parent)
    : QObject(parent)
    , m_filesViewModel(new FolderFilesViewModel(this))
    , m_quizSetsViewModel(new FolderQuizSetsViewModel(this))
    , m_files(new FileListModel(this))
    , m_quizSets(new QuizSetListModel(this))
    , m_downloader(new ContentDownloader(this))
{
    connect(m_filesViewModel, &FolderFilesViewModel::changed, this, &FreeForLoginState::rebuild);
    connect(m_quizSetsViewModel, &FolderQuizSetsViewModel::changed, this, &FreeForLoginState::rebuild);
    connect(m_downloader, &ContentDownloader::message, this, &FreeForLoginState::message);
}

void FreeForLoginState::setFolderName(const QString &fullName)
{
    if (DisplayText::assignClipped(m_folderName, fullName))
        Q_EMIT setupChanged();
}

void FreeForLoginState::setFolderIdText(const QString &text)
{
    if (m_folderIdText == text)
        return;
    m_folderIdText = text;
    m_folderId = UserFolderDetailsState::parseFolderId(text);
    Q_EMIT setupChanged();
}

QString FreeForLoginState::invalidIdText() const
{
    return QStringLiteral("Folder ID must be a number: ") + m_folderIdText;
}

bool FreeForLoginState::isVisible(const FileModel &file)
{
    return file.status && file.status->toLower() == QLatin1String("active");
}

bool FreeForLoginState::isVisible(const QuizSetModel &quizSet)
{
    return quizSet.status && quizSet.status->toLower() == QLatin1String("published");
}

QString FreeForLoginState::openedName(const FileModel &file)
{
    const QString name = file.name.value_or(QStringLiteral("file"));
    const QString extension = file.extension();
    return FileDownloads::cleanFileName(extension.isEmpty() ? name : name + QLatin1Char('.') + extension);
}

bool FreeForLoginState::filesHaveMore() const
{
    return m_filesViewModel->currentPage() < m_filesViewModel->totalPages();
}

bool FreeForLoginState::quizSetsHaveMore() const
{
    return m_quizSetsViewModel->currentPage() < m_quizSetsViewModel->lastPage();
}

bool FreeForLoginState::isLoadingMore() const
{
    return m_filesViewModel->isFetchingMore() || m_quizSetsViewModel->isFetchingMore();
}

QString FreeForLoginState::body() const
{
    const bool filesLoading = m_filesViewModel->isLoading();
    const bool quizSetsLoading = m_quizSetsViewModel->isLoading();
    if (filesLoading && quizSetsLoading && m_filesViewModel->files().isEmpty()
        && m_quizSetsViewModel->quizSets().isEmpty())
        return QStringLiteral("spinner");
    const bool nothing = m_files->count() == 0 && m_quizSets->count() == 0;
    // While later pages are fetched to find visible items, the list stands with its spinner.
    if (nothing && !filesLoading && !quizSetsLoading && !isLoadingMore())
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

void FreeForLoginState::rebuild()
{
    QList<FileModel> files;
    for (const FileModel &file : m_filesViewModel->filteredFiles()) {
        if (isVisible(file))
            files.append(file);
    }
    QList<QuizSetModel> quizSets;
    for (const QuizSetModel &quizSet : m_quizSetsViewModel->filteredQuizSets()) {
        if (isVisible(quizSet))
            quizSets.append(quizSet);
    }
    BrowsingPaging::showRecords(*m_files, files, [](const FileModel &a, const FileModel &b) { return a.id == b.id; });
    BrowsingPaging::showRecords(*m_quizSets, quizSets,
                                [](const QuizSetModel &a, const QuizSetModel &b) { return a.id == b.id; });
    Q_EMIT changed();
}

void FreeForLoginState::load(QObject *page)
{
    if (!m_folderId)
        return;
    m_filesFilledOn = 0;
    m_quizSetsFilledOn = 0;
    m_filesViewModel->fetchFilesAsync(page, *m_folderId, true);
    m_quizSetsViewModel->fetchQuizSetsAsync(page, *m_folderId, true);
}

void FreeForLoginState::scrolled(qreal offset, qreal maxOffset, QObject *page)
{
    if (!m_folderId || !BrowsingPaging::nearEnd(offset, maxOffset))
        return;
    // Each view model ignores the call while busy or on its last page.
    m_filesViewModel->fetchNextPageAsync(page, *m_folderId);
    m_quizSetsViewModel->fetchNextPageAsync(page, *m_folderId);
}

void FreeForLoginState::laidOut(qreal maxOffset, QObject *page)
{
    if (!m_folderId || !BrowsingPaging::viewUnfilled(maxOffset, int(m_files->count() + m_quizSets->count())))
        return;
    // Once for each page a list is on, so that a failing page is not asked in a loop.
    if (filesHaveMore() && !m_filesViewModel->isLoading() && !m_filesViewModel->isFetchingMore()
        && m_filesFilledOn != m_filesViewModel->currentPage()) {
        m_filesFilledOn = m_filesViewModel->currentPage();
        m_filesViewModel->fetchNextPageAsync(page, *m_folderId);
    }
    if (quizSetsHaveMore() && !m_quizSetsViewModel->isLoading() && !m_quizSetsViewModel->isFetchingMore()
        && m_quizSetsFilledOn != m_quizSetsViewModel->currentPage()) {
        m_quizSetsFilledOn = m_quizSetsViewModel->currentPage();
        m_quizSetsViewModel->fetchNextPageAsync(page, *m_folderId);
    }
}

void FreeForLoginState::openFile(int row)
{
    if (row < 0 || row >= m_files->count())
        return;
    const FileModel file = m_files->at(row);
    m_downloader->openWithDialog(QUrl(file.downloadUrl()), file.name.value_or(QStringLiteral("file")), openedName(file));
}

bool FreeForLoginState::openQuizSet(int row, QObject *page) const
{
    if (row < 0 || row >= m_quizSets->count())
        return false;
    const QuizSetModel &quizSet = m_quizSets->at(row);
    Navigation().push(page, QStringLiteral("UserQuizLoadPage"),
                      {{QStringLiteral("quizSetId"), quizSet.id.value_or(0)},
                       {QStringLiteral("quizSetName"), quizSet.name.value_or(QString())},
                       {QStringLiteral("folderId"), m_folderIdText},
                       {QStringLiteral("folderName"), m_folderName},
                       {QStringLiteral("userEmail"), m_email},
                       {QStringLiteral("isAdmin"), m_isAdmin},
                       {QStringLiteral("fullName"), m_fullName},
                       {QStringLiteral("sessionEmail"), m_sessionEmail}});
    return true;
}
