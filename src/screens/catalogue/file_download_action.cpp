#include "screens/catalogue/file_download_action.h"

#include "resource/app_colors.h"
#include "screens/catalogue/folder_theme.h"
#include "utils/file_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString FileDownloadAction::savedName(const FileModel &file)
{
    const QString name = file.name.value_or(QStringLiteral("file"));
    const QString extension = file.extension();
    return FileDownloads::cleanFileName(extension.isEmpty() ? name : name + QLatin1Char('.') + extension);
}

void FileDownloadAction::download(const FileModel &file, QObject *context)
{
    downloadAsync(file, context);
}

void FileDownloadAction::cancel()
{
    if (m_cancellation)
        m_cancellation->cancel();
}

QCoro::Task<> FileDownloadAction::downloadAsync(FileModel file, QObject *contextObject)
{
    if (m_isDownloading)
        co_return;
    QPointer<FileDownloadAction> self(this);
    QPointer<QObject> context(contextObject);
    m_isDownloading = true;
    m_fileLabel = file.name.value_or(QStringLiteral("file"));
    auto *cancellation = new DownloadCancellation(this);
    m_cancellation = cancellation;
    Q_EMIT changed();

    const QString url = file.downloadUrl();
    DownloadResult result;
    if (url.isEmpty()) {
        result.error = QStringLiteral("the file has no id");
    } else {
        DownloadOptions options;
        options.subfolder = QStringLiteral("files");
        options.cancellation = cancellation;
        result = co_await FileDownloads::download(QUrl(url), savedName(file), options);
    }
    if (!self)
        co_return;
    finish();
    cancellation->deleteLater();
    // Messages go only to a screen that is still there.
    if (!context)
        co_return;

    switch (result.outcome) {
    case DownloadResult::Outcome::Cancelled:
        Q_EMIT message(QStringLiteral("Download cancelled"), Tone::Neutral, 0);
        co_return;
    case DownloadResult::Outcome::Failed:
        if (result.status != 0 && result.status != 200)
            Q_EMIT message(QStringLiteral("Download failed (%1)").arg(result.status), Tone::Error, 0);
        else
            Q_EMIT message(QStringLiteral("Error: ") + result.error, Tone::Error, 0);
        co_return;
    case DownloadResult::Outcome::Saved:
        break;
    }

    if (!FileOpener::isOpenable(result.path)) {
        Q_EMIT message(QStringLiteral("Download complete! Saved to ") + QDir::toNativeSeparators(result.path),
                       Tone::Success, 0);
        co_return;
    }
    Q_EMIT message(QStringLiteral("Download complete! Opening…"), Tone::Success, 2000);
    const FileOpener::Outcome opened = co_await FileOpener::open(result.path);
    if (self && context && opened != FileOpener::Outcome::Opened)
        Q_EMIT message(QStringLiteral("No app found to open this file: ") + FileOpener::message(opened), Tone::Warning,
                       0);
}

void FileDownloadAction::finish()
{
    m_isDownloading = false;
    m_cancellation = nullptr;
    Q_EMIT changed();
}

QColor FileDownloadAction::colourOf(Tone tone)
{
    switch (tone) {
    case Tone::Success: return AppColors::snackSuccess();
    case Tone::Warning: return FolderTheme::warning();
    case Tone::Error:
    case Tone::Neutral: break;
    }
    return AppColors::snackFailure();
}
