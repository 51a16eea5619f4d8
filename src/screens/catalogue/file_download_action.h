#pragma once

#include "model/catalogue/file_model.h"
#include "view_model/downloads/download_flow.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The files tab's "Open": downloads a file into this application's own downloads folder
// while a progress dialog shows (which can cancel it), then hands the saved file to the
// system's application when it is a document, picture, sound or video; anything else is
// only saved, and where it went is shown. The outcome reaches the screen as messages. The
// dialog lies above every page, so its download goes on when the tab beneath goes.
class FileDownloadAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY changed)
    // The name under the progress dialog's spinner: the file's name, "file" without one.
    Q_PROPERTY(QString fileLabel READ fileLabel NOTIFY changed)
    // The running download's progress.
    Q_PROPERTY(DownloadFlow *flow READ flow CONSTANT)

public:
    enum class Tone { Success, Warning, Error, Neutral };
    Q_ENUM(Tone)

    explicit FileDownloadAction(QObject *parent = nullptr);

    // Starts the download of a file for the screen part context; nothing while one runs.
    Q_INVOKABLE void download(const FileModel &file, QObject *context);
    Q_INVOKABLE void cancel();

    QCoro::Task<> downloadAsync(FileModel file, QObject *context);

    // The saved name: the name ("file" without one) and the extension, cleaned as every
    // downloaded name is (FileDownloads::cleanFileName).
    [[nodiscard]] static QString savedName(const FileModel &file);

    // The snack bar's colour for a message of the tone: green, orange for a warning, else red.
    Q_INVOKABLE [[nodiscard]] static QColor colourOf(FileDownloadAction::Tone tone);

    [[nodiscard]] bool isDownloading() const { return m_isDownloading; }
    [[nodiscard]] QString fileLabel() const { return m_fileLabel; }
    [[nodiscard]] DownloadFlow *flow() const { return m_flow; }

Q_SIGNALS:
    void changed();
    // durationMs 0: the snack bar's own duration.
    void message(const QString &text, FileDownloadAction::Tone tone, int durationMs);

private:
    void setDownloading(bool downloading, const QString &label = {});

    bool m_isDownloading = false;
    QString m_fileLabel;
    DownloadFlow *m_flow = nullptr;
};
