#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class DownloadCancellation;

// The download-and-open flows of the content pages. Every step that the user sees is a
// message for the page's snack bar; once the owning page is gone nothing more is shown
// and nothing is opened, though a file already saved stays.
class ContentDownloader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page states")
    Q_PROPERTY(bool isOpening READ isOpening NOTIFY openingChanged)
    Q_PROPERTY(QString openingName READ openingName NOTIFY openingChanged)

public:
    // The free-content page opens a private copy, in this folder of our downloads.
    static constexpr const char *kOpenedFolder = "opened";

    explicit ContentDownloader(QObject *parent = nullptr);
    ~ContentDownloader() override;

    // The text after the last "." of a path's last segment, in lower case; "" without one.
    [[nodiscard]] static QString extensionFrom(const QString &text);

    // "Opening: <name>…", the download, "Saved to <path>" and the system's application;
    // "Download failed (<status>)" or "Error: <reason>" instead when it fails.
    QCoro::Task<> saveAndOpen(QUrl url, QString displayName, QString fileName, bool withSession);
    // The "Opening…" dialog (which Cancel closes) while the file downloads, then the system's
    // application; "Failed to open file (<status>)", "No app found to open this file: …" or
    // "Error: <reason>" instead.
    QCoro::Task<> openWithDialog(QUrl url, QString displayName, QString fileName);

    [[nodiscard]] bool isOpening() const { return m_opening; }
    [[nodiscard]] QString openingName() const { return m_openingName; }
    // Gives up the download behind the "Opening…" dialog.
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
    QPointer<DownloadCancellation> m_cancellation;
};
