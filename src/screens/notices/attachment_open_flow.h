#pragma once

#include "model/notices/notice_attachment.h"
#include "view_model/downloads/download_flow.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// Opens the notice attachments of one screen: downloads one with the session into this
// application's notice downloads, hands it to the system's application for its type, and
// falls back to the browser when no application takes it. The screen shows what the flow
// reports. One file at a time: a second tap on the same file while it runs starts nothing, one
// on another file is refused with a message; once the screen is gone the download stops.
class AttachmentOpenFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // The running download's progress and its Cancel.
    Q_PROPERTY(DownloadFlow *flow READ flow CONSTANT)

public:
    // How long the "Opening file…" line stays at most; the download itself has no limit
    // beyond the stall time-out of the downloads.
    static constexpr std::chrono::milliseconds kProgressShown{30000};

    explicit AttachmentOpenFlow(QObject *parent = nullptr);

    Q_INVOKABLE void open(const NoticeAttachment &attachment);
    Q_INVOKABLE void cancel();
    QCoro::Task<> run(NoticeAttachment attachment);

    // The attachment's download URL, else its resource URL; nothing without either.
    [[nodiscard]] static std::optional<QString> urlFor(const NoticeAttachment &attachment);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] DownloadFlow *flow() const { return m_flow; }

Q_SIGNALS:
    void progressStarted(const QString &text, int durationMs);
    void progressEnded();
    void message(const QString &text);
    void busyChanged();
    // The file was handed to an application (or the browser); for tests and logs.
    void finished(bool opened);

private:
    void setBusy(bool busy);

    bool m_busy = false;
    // The file being opened, while busy.
    QString m_url;
    QString m_name;
    DownloadFlow *m_flow = nullptr;
};
