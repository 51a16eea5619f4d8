#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// The files that the question screens open or play: stored files fetched once with the
// session into this application's private downloads folder, and picked attachments
// written there, each under a unique name, atomically, never through a link and never
// over a file that we did not write.
namespace QuestionFiles {

struct Fetched
{
    // The HTTP status; the file exists only for 200.
    int status = 0;
    QString localPath;
};

// Throws on a network failure, a time-out or a file that cannot be written.
[[nodiscard]] QCoro::Task<Fetched> fetch(QUrl url, QString suggestedName,
                                         std::optional<std::chrono::milliseconds> timeout);

// The bytes as a private file named after suggestedName; throws when it cannot be written.
[[nodiscard]] QString storeBytes(const QByteArray &bytes, const QString &suggestedName);

struct Opened
{
    bool ok = false;
    QString message;
};
// Hands a document, image, audio or video file to the system's application.
[[nodiscard]] Opened open(const QString &localPath);

} // namespace QuestionFiles
