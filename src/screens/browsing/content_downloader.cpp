#include "screens/browsing/content_downloader.h"

#include "data/app_exception.h"
#include "data/storage/file_downloads.h"
#include "screens/browsing/browsing_theme.h"
#include "utils/file_opener.h"

#include <QStandardPaths>

#include <memory>

namespace {

constexpr int kOpeningMs = 2000;
constexpr int kSavedMs = 3000;
// The snack bar's usual time.
constexpr int kDefaultMs = 0;
QString g_savedFolder;

} // namespace

ContentDownloader::ContentDownloader(QObject *parent)
    : QObject(parent)
{
}

ContentDownloader::~ContentDownloader()
{
    // A download still running loses its page: it stops and removes what it wrote.
    if (m_cancellation)
        m_cancellation->cancel();
}

QString ContentDownloader::extensionFrom(const QString &text)
{
    // Only the last segment of a path names the file: "docs.v2/report" has no extension.
    const QString last = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : last.mid(dot + 1).toLower();
}

QString ContentDownloader::savedFolder()
{
    if (!g_savedFolder.isEmpty())
        return g_savedFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents + QStringLiteral("/OVIK APP");
}

void ContentDownloader::setSavedFolderForTesting(const QString &folder)
{
    g_savedFolder = folder;
}

void ContentDownloader::setOpening(bool opening, const QString &name)
{
    if (m_opening == opening && m_openingName == name)
        return;
    m_opening = opening;
    m_openingName = name;
    Q_EMIT openingChanged();
}

void ContentDownloader::cancel()
{
    if (m_cancellation)
        m_cancellation->cancel();
}

QCoro::Task<> ContentDownloader::saveAndOpen(QUrl url, QString displayName, QString fileName, bool withSession)
{
    QPointer<ContentDownloader> self(this);
    Q_EMIT message(QStringLiteral("Opening: ") + displayName + QChar(0x2026), BrowsingTheme::info(), kOpeningMs);
    DownloadOptions options;
    options.withSession = withSession;
    // Without a documents folder the file still saves, among our private downloads.
    options.sharedFolder = savedFolder();
    options.subfolder = QStringLiteral("files");
    const DownloadResult result = co_await FileDownloads::download(url, fileName, options);
    if (!self)
        co_return;
    if (!result.saved()) {
        if (result.status != 0 && result.status != 200)
            Q_EMIT message(QStringLiteral("Download failed (%1)").arg(result.status), BrowsingTheme::failure(), kDefaultMs);
        else
            Q_EMIT message(QStringLiteral("Error: ") + result.error, BrowsingTheme::failure(), kDefaultMs);
        co_return;
    }
    Q_EMIT message(QStringLiteral("Saved to ") + result.path, BrowsingTheme::success(), kSavedMs);
    const FileOpener::Outcome outcome = co_await FileOpener::open(result.path);
    if (!self)
        co_return;
    // Only a file we refuse to hand over is worth a word; a missing application is not.
    if (outcome == FileOpener::Outcome::Refused || outcome == FileOpener::Outcome::Missing)
        Q_EMIT message(FileOpener::message(outcome), BrowsingTheme::warning(), kDefaultMs);
}

QCoro::Task<> ContentDownloader::openWithDialog(QUrl url, QString displayName, QString fileName)
{
    QPointer<ContentDownloader> self(this);
    // One dialog at a time: it is modal, so a second tap cannot reach a card meanwhile.
    if (m_opening)
        co_return;
    auto cancellation = std::make_unique<DownloadCancellation>();
    m_cancellation = cancellation.get();
    setOpening(true, displayName);
    DownloadOptions options;
    options.withSession = true;
    options.subfolder = QLatin1String(kOpenedFolder);
    options.cancellation = cancellation.get();
    const DownloadResult result = co_await FileDownloads::download(url, fileName, options);
    if (!self)
        co_return;
    setOpening(false);
    if (result.outcome == DownloadResult::Outcome::Cancelled)
        co_return;
    if (!result.saved()) {
        if (result.status != 0 && result.status != 200)
            Q_EMIT message(QStringLiteral("Failed to open file (%1)").arg(result.status), BrowsingTheme::failure(),
                           kDefaultMs);
        else
            Q_EMIT message(QStringLiteral("Error: ") + result.error, BrowsingTheme::failure(), kDefaultMs);
        co_return;
    }
    const FileOpener::Outcome outcome = co_await FileOpener::open(result.path);
    if (!self)
        co_return;
    if (outcome != FileOpener::Outcome::Opened)
        Q_EMIT message(QStringLiteral("No app found to open this file: ") + FileOpener::message(outcome),
                       BrowsingTheme::warning(), kDefaultMs);
}
