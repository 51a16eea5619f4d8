/*
 * Takes one notice attachment from tap to opened file: picks its URL, downloads it through the
 * shared DownloadFlow, and tries the browser if no application accepts the type. Everything
 * happens in the run coroutine, with m_busy admitting one file at a time and m_url and m_name
 * identifying it. The screen follows along through signals, and a started run that the screen
 * outlives ends with finished.
 */
#include "screens/notices/attachment_open_flow.h"

#include "data/app_exception.h"
#include "utils/file_opener.h"
#include "utils/url_launcher.h"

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

AttachmentOpenFlow::AttachmentOpenFlow(QObject *parent)
    : QObject(parent)
    , m_flow(new DownloadFlow(this))
{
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
    // The task is dropped on purpose: a QCoro task starts at once and keeps running without its
    // handle.
    run(attachment);
}

void AttachmentOpenFlow::cancel()
{
    // Leaves busy alone; run clears it when the flow's outcome arrives.
    m_flow->cancel();
}

// The attachment is taken by value because the caller's reference may be gone once the coroutine
// suspends.
QCoro::Task<> AttachmentOpenFlow::run(NoticeAttachment attachment)
{
    QPointer<AttachmentOpenFlow> self(this);
    const std::optional<QString> url = urlFor(attachment);
    if (m_busy) {
        // The same file again is the same tap twice (a double click): nothing to say.
        if (url != m_url)
            Q_EMIT message(QStringLiteral("One file at a time: %1 is still opening").arg(m_name));
        co_return;
    }
    if (!url) {
        Q_EMIT message(QStringLiteral("File URL not available"));
        co_return;
    }
    qCDebug(lcNoticeFiles) << "[File Download] URL:" << *url;
    // Stored before busy is raised, since a tap arriving from then on is compared with m_url and
    // told m_name.
    m_url = *url;
    m_name = attachment.displayName();
    setBusy(true);
    Q_EMIT progressStarted(QStringLiteral("Opening file…"), int(kProgressShown.count()));

    DownloadTexts texts;
    texts.errorPrefix = QStringLiteral("Error opening file: ");
    texts.notOpened = QStringLiteral("Could not open file: ");
    texts.noApplication.clear();
    bool opened = false;
    std::optional<QString> failure;
    DownloadRequest request{QUrl(*url), m_name, m_name, {}, true};
    request.options.subfolder = QStringLiteral("notices");
    const DownloadOutcome outcome = co_await m_flow->run(request);
    if (!self)
        co_return;
    // The progress line ends here, but busy stays set through the browser attempt below.
    Q_EMIT progressEnded();
    switch (outcome.kind) {
    // These end without a message, and finished reports false.
    case DownloadOutcome::Kind::Refused:
    case DownloadOutcome::Kind::Cancelled:
    case DownloadOutcome::Kind::Saved:
        break;
    case DownloadOutcome::Kind::Failed:
        failure = DownloadFlow::failureText(outcome.result, texts);
        break;
    case DownloadOutcome::Kind::Opened:
        opened = true;
        break;
    case DownloadOutcome::Kind::NotOpened:
        qCDebug(lcNoticeFiles) << "[File Download] Saved to:" << outcome.path();
        // A document type that no application here claims may still open in the browser;
        // a refused type never leaves through it.
        if (outcome.opener == FileOpener::Outcome::NoApplication) {
            try {
                UrlLauncher &launcher = UrlLauncher::instance();
                const QUrl link(*url);
                // Only locals are used between the two awaits, so the guard can wait until after
                // them.
                if (co_await launcher.canLaunch(link))
                    opened = co_await launcher.launch(link);
            } catch (const std::exception &error) {
                if (!self)
                    co_return;
                setBusy(false);
                Q_EMIT message(QStringLiteral("Error opening file: ") + errorText(error));
                Q_EMIT finished(false);
                co_return;
            }
            if (!self)
                co_return;
        }
        // The file stays saved: the user learns where, to look at it by other means.
        if (!opened)
            failure = DownloadFlow::notOpenedText(outcome.opener, outcome.path(), texts);
        break;
    }
    // Cleared before the last signals, so a handler of finished can open the next file straight
    // away.
    setBusy(false);
    if (failure)
        Q_EMIT message(*failure);
    Q_EMIT finished(opened);
}
