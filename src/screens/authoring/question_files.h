#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The files that the question screens open or play, all in the private downloads folder
// ("question-media"): stored files fetched with the session (through DownloadFlow), and
// newly picked attachments written there. Each gets a name of its own, so that two
// questions' "a.mp3" never share a file; writes are atomic and never go through a link.
namespace QuestionFiles {

inline const QString kSubfolder = QStringLiteral("question-media");

// The name a stored file of this URL is kept under: the URL's own hash before the cleaned
// name, so one URL always has the same file and two URLs never share one.
[[nodiscard]] QString nameFor(const QUrl &url, const QString &suggestedName);

// The bytes as a new private file named after suggestedName; throws HttpClientError when
// it cannot be written.
[[nodiscard]] QString storeBytes(const QByteArray &bytes, const QString &suggestedName);

} // namespace QuestionFiles
