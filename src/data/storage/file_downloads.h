#pragma once

#include "data/timings.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

// Lets a screen give up a running download (the "Opening…" dialog's Cancel).
class DownloadCancellation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

struct DownloadOptions
{
    // Sends the session cookie and CSRF token, only ever to URLs under the backend origin.
    bool withSession = true;
    // A folder under the downloads folder ("notices", "files", "question-media"); cleaned.
    QString subfolder;
    // Saves in this folder instead (one the user browses, such as ours under Documents):
    // created with its parents, refused when it is a link. A file there that we did not
    // write is never replaced: the download takes a numbered name instead.
    QString sharedFolder;
    // Gives up when no data has arrived for this long.
    std::chrono::milliseconds stallTimeout = Timings::current().downloadStall;
    // Gives up when the whole download takes longer than this; none: it may take as long as
    // the data keeps coming.
    std::optional<std::chrono::milliseconds> deadline;
    // Refuses a body larger than this (bytes); none by default.
    std::optional<qint64> maxBytes;
    // A file the user keeps is flushed to the disk before it takes its name; a cache file,
    // which is fetched again when found short, is only renamed into place.
    bool durable = true;
    // Optional; a cancelled download removes what it wrote.
    DownloadCancellation *cancellation = nullptr;
    // Told the bytes received so far and the announced length (-1 when none), on the
    // interface thread, as the body arrives.
    std::function<void(qint64 received, qint64 total)> progress;
};

struct DownloadResult
{
    enum class Outcome { Saved, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    QString path;    // the saved file, for Saved
    QString error;   // what went wrong, for Failed
    int status = 0;  // the HTTP status, when an answer came
    QString contentType; // the answer's Content-Type, for Saved

    [[nodiscard]] bool saved() const { return outcome == Outcome::Saved; }
};

// Downloads backend files into this application's private downloads folder. Only a success
// answer (2xx, but not a partial 206) with a whole, non-empty body is kept. The body is written to disk as it arrives,
// into a temporary file that replaces the target only once complete; a symbolic link is
// never written through, and a name is cleaned so that it can never leave the folder (never
// "", "." or ".."). A file that holds another item is never replaced: a second item of the
// same name takes a numbered name, and a name that says no type gets the extension of the
// answer's content type. The disk is written on a worker thread, never the interface thread;
// while it is behind, no more is read, so memory stays flat whatever the file's size.
class FileDownloads
{
public:
    // <app data>/downloads, created private (0700); empty when it cannot be prepared.
    [[nodiscard]] static QString folder(const QString &subfolder = {});
    // A file name safe to create in our folder. Letters and digits of every script stay; path
    // separators, control and format characters, the characters that common file systems
    // reserve and a leading dot each become "_"; at most 255 bytes once encoded, less room
    // for a number, with the extension kept; "download" when nothing is left.
    [[nodiscard]] static QString cleanFileName(const QString &name);
    // The name cleaned, with the extension of typeFrom's last segment (a path or URL) added
    // when the name ends in no extension of a known type: "Food Flashcards (음식)" with
    // "storage/vocab-food.jpg" gives "Food Flashcards (음식).jpg".
    [[nodiscard]] static QString nameWithType(const QString &name, const QString &typeFrom);

    [[nodiscard]] static QCoro::Task<DownloadResult> download(QUrl url, QString suggestedName,
                                                              DownloadOptions options = {});
    // The same into a path the caller has chosen in a folder of this application's own (the
    // quiz media cache); a link at the path is removed, never written through.
    [[nodiscard]] static QCoro::Task<DownloadResult> downloadTo(QUrl url, QString target,
                                                                DownloadOptions options = {});

    // Whether an answer of this status holds the file.
    [[nodiscard]] static bool isSavedStatus(int status);

    // Tests point the folder elsewhere; an empty text restores the real one.
    static void setRootForTesting(const QString &root);
};
