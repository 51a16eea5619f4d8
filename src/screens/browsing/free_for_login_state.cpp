#include "screens/browsing/free_for_login_state.h"

#include "data/storage/file_downloads.h"
#include "screens/browsing/user_folder_details_state.h"
#include "screens/navigation.h"
#include "utils/display_text.h"

FreeForLoginState::FreeForLoginState(QObject *parent)
    : QObject(parent)
    , m_filesViewModel(new FolderFilesViewModel(this))
    , m_quizSetsViewModel(new FolderQuizSetsViewModel(this))
    , m_downloader(new ContentDownloader(this))
{
    m_filesViewModel->showOnly([](const FileModel &file) { return isVisible(file); });
    m_quizSetsViewModel->showOnly([](const QuizSetModel &quizSet) { return isVisible(quizSet); });
    connect(m_filesViewModel, &FolderFilesViewModel::changed, this, &FreeForLoginState::changed);
    connect(m_quizSetsViewModel, &FolderQuizSetsViewModel::changed, this, &FreeForLoginState::changed);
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
    const bool nothing = visibleFileRecords().isEmpty() && visibleQuizSetRecords().isEmpty();
    // While later pages are fetched to find visible items, the list stands with its spinner.
    if (nothing && !filesLoading && !quizSetsLoading && !isLoadingMore())
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

void FreeForLoginState::load(QObject *page)
{
    if (!m_folderId)
        return;
    m_filesViewModel->fetchFilesAsync(page, *m_folderId, true);
    m_quizSetsViewModel->fetchQuizSetsAsync(page, *m_folderId, true);
}

void FreeForLoginState::openFile(int row)
{
    if (row < 0 || row >= visibleFileRecords().size())
        return;
    const FileModel file = visibleFileRecords().at(row);
    m_downloader->openWithDialog(QUrl(file.downloadUrl()), file.name.value_or(QStringLiteral("file")), openedName(file));
}

bool FreeForLoginState::openQuizSet(int row, QObject *page) const
{
    if (row < 0 || row >= visibleQuizSetRecords().size())
        return false;
    const QuizSetModel &quizSet = visibleQuizSetRecords().at(row);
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
