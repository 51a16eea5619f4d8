#pragma once

#include "view_model/downloads/download_flow.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The download-and-open flows of the content pages. Every step that the user sees is a
// message for the page's snack bar; leaving the page stops the download, and nothing more is
// shown and nothing is opened, though a file already saved stays. One download at a time.
class ContentDownloader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page states")
    Q_PROPERTY(bool isOpening READ isOpening NOTIFY openingChanged)
    Q_PROPERTY(QString openingName READ openingName NOTIFY openingChanged)
    // The running download, its progress and its Cancel.
    Q_PROPERTY(DownloadFlow *flow READ flow CONSTANT)

public:
    // The free-content page opens a private copy, in this folder of our downloads.
    static constexpr const char *kOpenedFolder = "opened";

    explicit ContentDownloader(QObject *parent = nullptr);
    ~ContentDownloader() override;

    // The text after the last "." of a path's last segment, in lower case; "" without one.
    [[nodiscard]] static QString extensionFrom(const QString &text);

    // "Opening: <name>…", the download, "Saved to <path>" and the system's application;
    // "Download failed (<status>)" or "Error: <reason>" instead when it fails. Nothing while
    // a download of the page runs.
    QCoro::Task<> saveAndOpen(QUrl url, QString displayName, QString fileName, bool withSession);
    // The "Opening…" dialog (which Cancel closes) while the file downloads, then the system's
    // application; "Failed to open file (<status>)", "Error: <reason>" or, with where the file
    // was saved, "No app found to open this file" instead.
    QCoro::Task<> openWithDialog(QUrl url, QString displayName, QString fileName);

    [[nodiscard]] bool isOpening() const { return m_opening; }
    [[nodiscard]] QString openingName() const { return m_openingName; }
    [[nodiscard]] DownloadFlow *flow() const { return m_flow; }
    // Gives up the running download.
    Q_INVOKABLE void cancel();

    // Where the folder page and the guest pages keep what they fetch: this application's
    // own folder among the user's documents; tests point it elsewhere ("" restores it).
    [[nodiscard]] static QString savedFolder();
    static void setSavedFolderForTesting(const QString &folder);

Q_SIGNALS:
    void message(const QString &text, const QColor &colour, int durationMs);
    void openingChanged();

private:
    void setOpening(bool opening, const QString &name = {});

    bool m_opening = false;
    QString m_openingName;
    DownloadFlow *m_flow = nullptr;
};
