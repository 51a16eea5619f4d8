#include "view_model/downloads/download_flow.h"

#include "data/timings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <memory>

DownloadFlow::DownloadFlow(QObject *parent)
    : QObject(parent)
{
    m_progressDelay.setSingleShot(true);
    connect(&m_progressDelay, &QTimer::timeout, this, [this] { setProgressShown(m_running); });
}

DownloadFlow::~DownloadFlow()
{
    if (!m_outlivesOwner && m_cancellation)
        m_cancellation->cancel();
}

void DownloadFlow::cancel()
{
    if (m_cancellation)
        m_cancellation->cancel();
}

QString DownloadFlow::progressText() const
{
    const QLocale locale;
    const QString received = locale.formattedDataSize(m_received);
    if (m_total <= 0)
        return received;
    return QStringLiteral("%1 of %2 (%3%)")
        .arg(received, locale.formattedDataSize(m_total))
        .arg(std::clamp<qint64>(m_received * 100 / m_total, 0, 100));
}

double DownloadFlow::fraction() const
{
    return m_total > 0 ? qBound(0.0, double(m_received) / double(m_total), 1.0) : -1.0;
}

void DownloadFlow::setRunning(bool running, const QString &name)
{
    m_running = running;
    m_name = name;
    m_received = 0;
    m_total = -1;
    if (running)
        m_progressDelay.start(Timings::current().downloadProgress);
    else
        m_progressDelay.stop();
    Q_EMIT runningChanged();
    Q_EMIT progressChanged();
    if (!running)
        setProgressShown(false);
}

void DownloadFlow::setProgressShown(bool shown)
{
    if (m_progressShown == shown)
        return;
    m_progressShown = shown;
    Q_EMIT progressShownChanged();
}

QCoro::Task<DownloadOutcome> DownloadFlow::run(DownloadRequest request)
{
    DownloadOutcome outcome;
    if (m_running) {
        outcome.kind = DownloadOutcome::Kind::Refused;
        co_return outcome;
    }
    QPointer<DownloadFlow> self(this);
    // The frame's own: it outlives this flow when the flow goes first.
    auto cancellation = std::make_unique<DownloadCancellation>();
    m_cancellation = cancellation.get();
    setRunning(true, request.displayName);
    request.options.cancellation = cancellation.get();
    request.options.progress = [self](qint64 received, qint64 total) {
        if (!self)
            return;
        self->m_received = received;
        self->m_total = total;
        Q_EMIT self->progressChanged();
    };
    outcome.result = co_await FileDownloads::download(request.url, request.fileName, request.options);
    if (self)
        setRunning(false);
    switch (outcome.result.outcome) {
    case DownloadResult::Outcome::Cancelled:
        outcome.kind = DownloadOutcome::Kind::Cancelled;
        co_return outcome;
    case DownloadResult::Outcome::Failed:
        outcome.kind = DownloadOutcome::Kind::Failed;
        co_return outcome;
    case DownloadResult::Outcome::Saved:
        break;
    }
    outcome.kind = DownloadOutcome::Kind::Saved;
    // Nothing is opened for a screen that has gone.
    if (!request.open || !self)
        co_return outcome;
    outcome.opener = co_await FileOpener::open(outcome.result.path);
    outcome.kind = outcome.opener == FileOpener::Outcome::Opened ? DownloadOutcome::Kind::Opened
                                                                  : DownloadOutcome::Kind::NotOpened;
    co_return outcome;
}

QString DownloadFlow::failureText(const DownloadResult &result, const DownloadTexts &texts)
{
    if (result.status != 0 && !FileDownloads::isSavedStatus(result.status))
        return texts.failedStatus.arg(result.status);
    return texts.errorPrefix + result.error;
}

QString DownloadFlow::savedText(const QString &path)
{
    return QStringLiteral("Saved to ") + QDir::toNativeSeparators(path);
}

QString DownloadFlow::notOpenedText(FileOpener::Outcome opener, const QString &path, const DownloadTexts &texts)
{
    const QString why = opener == FileOpener::Outcome::NoApplication && !texts.noApplication.isEmpty()
        ? texts.noApplication
        : texts.notOpened + FileOpener::message(opener);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return why;
    return why + QStringLiteral(". ") + savedText(path);
}
