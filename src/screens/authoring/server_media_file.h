#pragma once

#include "view_model/downloads/download_flow.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// A stored question file that a player plays from a local copy: the first prepare()
// downloads it once with the session headers into the private downloads folder; later
// ones find the copy. A second prepare() while one runs does nothing. The download shows
// its progress with Cancel once it runs for a while; cancelled, it leaves no copy and the
// player as it was.
class ServerMediaFile : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY sourceChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY sourceChanged)
    // How long the download may take; 60 s for audio, 120 s for video.
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)
    // The player's name in the debug log.
    Q_PROPERTY(QString logName READ logName WRITE setLogName NOTIFY logNameChanged)
    Q_PROPERTY(QUrl localUrl READ localUrl NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    // The running download's progress and its Cancel; it stops when the player goes.
    Q_PROPERTY(DownloadFlow *flow READ flow CONSTANT)

public:
    explicit ServerMediaFile(QObject *parent = nullptr);

    [[nodiscard]] QString url() const { return m_url; }
    void setUrl(const QString &url);
    [[nodiscard]] QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);
    [[nodiscard]] int timeout() const { return m_timeoutMs; }
    void setTimeout(int milliseconds);
    [[nodiscard]] QString logName() const { return m_logName; }
    void setLogName(const QString &name);
    [[nodiscard]] QUrl localUrl() const { return m_localPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_localPath); }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] DownloadFlow *flow() const { return m_flow; }

    // Ends with prepared(true) once the local copy is there, prepared(false) when the
    // download failed or was cancelled (the next prepare() tries again).
    Q_INVOKABLE void prepare();
    QCoro::Task<bool> prepareFile();

Q_SIGNALS:
    void sourceChanged();
    void timeoutChanged();
    void logNameChanged();
    void stateChanged();
    void prepared(bool ok);

private:
    void forget();

    QString m_url;
    QString m_fileName;
    int m_timeoutMs = 60000;
    QString m_logName = QStringLiteral("[_AudioPlayer]");
    QString m_localPath;
    bool m_loading = false;
    DownloadFlow *m_flow = nullptr;
    // Bumped when the source changes: a download for the old source is not kept.
    quint64 m_revision = 0;
};
