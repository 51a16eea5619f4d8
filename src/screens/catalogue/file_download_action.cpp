/*
 * Runs one file download at a time and reports its end as messages with a tone. download() starts
 * the coroutine downloadAsync(), which marks the action busy, awaits the shared DownloadFlow,
 * clears the busy mark and then maps the outcome to a message or goes on to open the saved file.
 * The action and the screen can each vanish while the coroutine is suspended, so both are held by
 * QPointer and tested after a wait.
 */
#include "screens/catalogue/file_download_action.h"

#include "resource/app_colors.h"
#include "screens/catalogue/folder_theme.h"
#include "utils/file_opener.h"

#include <QPointer>
#include <QUrl>

QString FileDownloadAction::savedName(const FileModel &file)
{
    const QString name = file.name.value_or(QStringLiteral("file"));
    const QString extension = file.extension();
    // The dot is added only with an extension: "notes" and "pdf" give "notes.pdf", while no
    // extension leaves "notes". Cleaning comes last so that it covers the extension too.
    return FileDownloads::cleanFileName(extension.isEmpty() ? name : name + QLatin1Char('.') + extension);
}

FileDownloadAction::FileDownloadAction(QObject *parent)
    : QObject(parent)
    , m_flow(new DownloadFlow(this))
{
    m_flow->setOutlivesOwner(true);
}

void FileDownloadAction::download(const FileModel &file, QObject *context)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. downloadAsync() takes the file by value, so its copy outlives this call's reference.
    downloadAsync(file, context);
}

void FileDownloadAction::cancel()
{
    m_flow->cancel();
}

void FileDownloadAction::setDownloading(bool downloading, const QString &label)
{
    m_isDownloading = downloading;
    m_fileLabel = label;
    Q_EMIT changed();
}

QCoro::Task<> FileDownloadAction::downloadAsync(FileModel file, QObject *contextObject)
{
    // This test and setDownloading(true) both run before the first suspension, so a second call
    // made meanwhile finds the flag set and ends here.
    if (m_isDownloading)
        co_return;
    QPointer<FileDownloadAction> self(this);
    QPointer<QObject> context(contextObject);
    const QString label = file.name.value_or(QStringLiteral("file"));
    setDownloading(true, label);

    const QString url = file.downloadUrl();
    DownloadOutcome outcome;
    // Without a URL the flow is not started; outcome keeps its default kind and carries just this
    // error text.
    if (url.isEmpty()) {
        outcome.result.error = QStringLiteral("the file has no id");
    } else {
        DownloadRequest request{QUrl(url), label, savedName(file), {}, false};
        request.options.subfolder = QStringLiteral("files");
        outcome = co_await m_flow->run(request);
    }
    // The action may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    // Comes before the context test: even when the screen has gone, the action must be free for
    // the next download. The label is emptied as well.
    setDownloading(false);
    // Messages go only to a screen that is still there.
    if (!context)
        co_return;

    switch (outcome.kind) {
    case DownloadOutcome::Kind::Refused:
        co_return;
    case DownloadOutcome::Kind::Cancelled:
        Q_EMIT message(QStringLiteral("Download cancelled"), Tone::Neutral, 0);
        co_return;
    case DownloadOutcome::Kind::Failed:
        Q_EMIT message(DownloadFlow::failureText(outcome.result, {}), Tone::Error, 0);
        co_return;
    case DownloadOutcome::Kind::Saved:
    case DownloadOutcome::Kind::Opened:
    case DownloadOutcome::Kind::NotOpened:
        break;
    }

    if (!FileOpener::isOpenable(outcome.path())) {
        Q_EMIT message(QStringLiteral("Download complete! ") + DownloadFlow::savedText(outcome.path()), Tone::Success,
                       0);
        co_return;
    }
    Q_EMIT message(QStringLiteral("Download complete! Opening…"), Tone::Success, 2000);
    const FileOpener::Outcome opened = co_await FileOpener::open(outcome.path());
    // Opening suspends again, so both pointers are tested anew. Success adds no message, as
    // "Opening…" has already been shown.
    if (self && context && opened != FileOpener::Outcome::Opened)
        Q_EMIT message(DownloadFlow::notOpenedText(opened, outcome.path(), {}), Tone::Warning, 0);
}

QColor FileDownloadAction::colourOf(Tone tone)
{
    switch (tone) {
    case Tone::Success: return AppColors::snackSuccess();
    case Tone::Warning: return FolderTheme::warning();
    case Tone::Error:
    // Neutral shares the failure colour, so "Download cancelled" appears in it too.
    case Tone::Neutral: break;
    }
    return AppColors::snackFailure();
}
