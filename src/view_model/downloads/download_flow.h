#pragma once

#include "data/storage/file_downloads.h"
#include "utils/file_opener.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The texts of one screen's download outcomes; each screen has its own words.
struct DownloadTexts
{
    // A status outside 2xx; %1 is the status.
    QString failedStatus = QStringLiteral("Download failed (%1)");
    // Before the text of any other failure.
    QString errorPrefix = QStringLiteral("Error: ");
    // Before the opener's word when the saved file did not open.
    QString notOpened = QStringLiteral("No app found to open this file: ");
    // The whole text when no application takes the file; empty: notOpened and the opener's word.
    QString noApplication = QStringLiteral("No app found to open this file");
};

struct DownloadRequest
{
    QUrl url;
    // What the progress shows.
    QString displayName;
    // The name to save under (cleaned by the downloads).
    QString fileName;
    // Its cancellation and progress are the flow's own.
    DownloadOptions options;
    // Hands the saved file to the system's application, when it is of a type we open.
    bool open = true;
};

struct DownloadOutcome
{
    enum class Kind {
        // A download of this flow was still running: nothing was started.
        Refused,
        Cancelled,
        Failed,
        // Saved and not offered to an application (not asked to, or not a type we open).
        Saved,
        Opened,
        // Saved, offered, and not opened (see opener).
        NotOpened,
    };
    Kind kind = Kind::Failed;
    DownloadResult result;
    FileOpener::Outcome opener = FileOpener::Outcome::Missing;

    [[nodiscard]] QString path() const { return result.path; }
};

// One screen's download and opening of backend files: one at a time (a second start while one
// runs is refused), cancellable, stopped when the screen that owns it goes unless it is told to
// outlive it, and showing its progress once it has run for a while (Timings::downloadProgress).
// Every area words its outcomes with its own DownloadTexts through the rules here.
class DownloadFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screens that download")
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool progressShown READ isProgressShown NOTIFY progressShownChanged)
    Q_PROPERTY(QString name READ name NOTIFY runningChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // 0 to 1, or -1 while the length is not known.
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)

public:
    explicit DownloadFlow(QObject *parent = nullptr);
    // Cancels a running download unless it outlives its owner.
    ~DownloadFlow() override;

    // The library's own dialog keeps its download when the screen beneath goes.
    void setOutlivesOwner(bool outlives) { m_outlivesOwner = outlives; }

    [[nodiscard]] QCoro::Task<DownloadOutcome> run(DownloadRequest request);
    Q_INVOKABLE void cancel();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool isProgressShown() const { return m_progressShown; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] double fraction() const;

    // A failed download in the screen's words: its status when the answer was no success,
    // else the failure's own text.
    [[nodiscard]] static QString failureText(const DownloadResult &result, const DownloadTexts &texts);
    // "Saved to <path>", the path as the system writes it.
    [[nodiscard]] static QString savedText(const QString &path);
    // A saved file that did not open: why, then where it is, while it is still there.
    [[nodiscard]] static QString notOpenedText(FileOpener::Outcome opener, const QString &path,
                                               const DownloadTexts &texts);

Q_SIGNALS:
    void runningChanged();
    void progressShownChanged();
    void progressChanged();

private:
    void setRunning(bool running, const QString &name = {});
    void setProgressShown(bool shown);

    bool m_running = false;
    bool m_progressShown = false;
    bool m_outlivesOwner = false;
    QString m_name;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QTimer m_progressDelay;
    QPointer<DownloadCancellation> m_cancellation;
};
