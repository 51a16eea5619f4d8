#include "screens/browsing/content_downloader.h"

#include "data/app_exception.h"
#include "screens/browsing/browsing_theme.h"
#include "utils/file_opener.h"

#include <QPointer>
#include <QStandardPaths>

namespace {

constexpr int kOpeningMs = 2000;
constexpr int kSavedMs = 3000;
// The snack bar's usual time.
constexpr int kDefaultMs = 0;
QString g_savedFolder;

} // namespace

ContentDownloader::ContentDownloader(QObject *parent)
    : QObject(parent)
    , m_flow(new DownloadFlow(this))
{
}

ContentDownloader::~ContentDownloader() = default;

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
    m_flow->cancel();
}

QCoro::Task<> ContentDownloader::saveAndOpen(QUrl url, QString displayName, QString fileName, bool withSession)
{
    if (m_flow->isRunning())
        co_return;
    QPointer<ContentDownloader> self(this);
    Q_EMIT message(QStringLiteral("Opening: ") + displayName + QChar(0x2026), BrowsingTheme::info(), kOpeningMs);
    DownloadRequest request{url, displayName, fileName, {}, false};
    request.options.withSession = withSession;
    // Without a documents folder the file still saves, among our private downloads.
    request.options.sharedFolder = savedFolder();
    request.options.subfolder = QStringLiteral("files");
    const DownloadOutcome outcome = co_await m_flow->run(request);
    if (!self || outcome.kind == DownloadOutcome::Kind::Cancelled)
        co_return;
    if (outcome.kind == DownloadOutcome::Kind::Failed) {
        Q_EMIT message(DownloadFlow::failureText(outcome.result, {}), BrowsingTheme::failure(), kDefaultMs);
        co_return;
    }
    Q_EMIT message(DownloadFlow::savedText(outcome.path()), BrowsingTheme::success(), kSavedMs);
    const FileOpener::Outcome opened = co_await FileOpener::open(outcome.path());
    if (!self)
        co_return;
    // Only a file we refuse to hand over is worth a word; a missing application is not.
    if (opened == FileOpener::Outcome::Refused || opened == FileOpener::Outcome::Missing)
        Q_EMIT message(FileOpener::message(opened), BrowsingTheme::warning(), kDefaultMs);
}

QCoro::Task<> ContentDownloader::openWithDialog(QUrl url, QString displayName, QString fileName)
{
    // One dialog at a time: it is modal, so a second tap cannot reach a card meanwhile.
    if (m_flow->isRunning())
        co_return;
    QPointer<ContentDownloader> self(this);
    setOpening(true, displayName);
    DownloadRequest request{url, displayName, fileName, {}, true};
    request.options.withSession = true;
    request.options.subfolder = QLatin1String(kOpenedFolder);
    const DownloadOutcome outcome = co_await m_flow->run(request);
    if (!self)
        co_return;
    setOpening(false);
    DownloadTexts texts;
    texts.failedStatus = QStringLiteral("Failed to open file (%1)");
    switch (outcome.kind) {
    case DownloadOutcome::Kind::Refused:
    case DownloadOutcome::Kind::Cancelled:
    case DownloadOutcome::Kind::Saved:
    case DownloadOutcome::Kind::Opened:
        break;
    case DownloadOutcome::Kind::Failed:
        Q_EMIT message(DownloadFlow::failureText(outcome.result, texts), BrowsingTheme::failure(), kDefaultMs);
        break;
    case DownloadOutcome::Kind::NotOpened:
        Q_EMIT message(DownloadFlow::notOpenedText(outcome.opener, outcome.path(), texts), BrowsingTheme::warning(),
                       kDefaultMs);
        break;
    }
}
