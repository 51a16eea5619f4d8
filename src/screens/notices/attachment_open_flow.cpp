#include "screens/notices/attachment_open_flow.h"

#include "data/app_exception.h"
#include "data/storage/file_downloads.h"
#include "utils/file_opener.h"
#include "utils/url_launcher.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcNoticeFiles, "ovik.notices.files", QtInfoMsg)

std::optional<QString> AttachmentOpenFlow::urlFor(const NoticeAttachment &attachment)
{
    if (auto url = attachment.downloadUrl())
        return url;
    return attachment.fileUrl();
}

void AttachmentOpenFlow::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void AttachmentOpenFlow::open(const NoticeAttachment &attachment)
{
    run(attachment);
}

QCoro::Task<> AttachmentOpenFlow::run(NoticeAttachment attachment)
{
    QPointer<AttachmentOpenFlow> self(this);
    const std::optional<QString> url = urlFor(attachment);
    if (!url) {
        Q_EMIT message(QStringLiteral("File URL not available"));
        co_return;
    }
    qCDebug(lcNoticeFiles) << "[File Download] URL:" << *url;
    setBusy(true);
    Q_EMIT progressStarted(QStringLiteral("Opening file…"), int(kProgressShown.count()));

    bool opened = false;
    std::optional<QString> failure;
    try {
        DownloadOptions options;
        options.subfolder = QStringLiteral("notices");
        const QUrl source(*url);
        const QString suggestedName = attachment.displayName();
        const DownloadResult result = co_await FileDownloads::download(source, suggestedName, options);
        if (self)
            Q_EMIT self->progressEnded();
        if (result.outcome == DownloadResult::Outcome::Cancelled) {
            // Nothing to report.
        } else if (!result.saved()) {
            if (result.status != 0 && (result.status < 200 || result.status > 299))
                failure = QStringLiteral("Download failed (%1)").arg(result.status);
            else
                failure = QStringLiteral("Error opening file: ") + result.error;
        } else {
            qCDebug(lcNoticeFiles) << "[File Download] Saved to:" << result.path;
            const FileOpener::Outcome outcome = co_await FileOpener::open(result.path);
            opened = outcome == FileOpener::Outcome::Opened;
            // A document type that no application here claims may still open in the browser;
            // a refused type never leaves through it.
            if (!opened && outcome == FileOpener::Outcome::NoApplication && self) {
                UrlLauncher &launcher = UrlLauncher::instance();
                const QUrl link(*url);
                if (co_await launcher.canLaunch(link))
                    opened = co_await launcher.launch(link);
            }
            // A refused type stays saved: the user learns where, to look at it by other means.
            if (!opened && outcome == FileOpener::Outcome::Refused)
                failure = QStringLiteral("Could not open file: ") + FileOpener::message(outcome)
                    + QStringLiteral(". Saved to ") + QDir::toNativeSeparators(result.path);
            else if (!opened)
                failure = QStringLiteral("Could not open file: ") + FileOpener::message(outcome);
        }
    } catch (const std::exception &error) {
        if (self)
            Q_EMIT self->progressEnded();
        failure = QStringLiteral("Error opening file: ") + errorText(error);
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure)
        Q_EMIT message(*failure);
    Q_EMIT finished(opened);
}
