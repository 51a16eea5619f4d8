#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The private folder where a quiz's media are kept while it is played. Only this user
// can enter it (mode 0700); each media URL has a file of its own, named by a hash of
// the whole URL and its cleaned last segment. Files take their name only once complete
// but are not flushed to the disk, so each records its length: a file found shorter (a
// power cut) counts as missing and is fetched again. The cache remembers which files it
// wrote itself, and removes only those.
class QuizMediaCache
{
public:
    // <cache location>/quiz-media; empty when the system has no cache location.
    [[nodiscard]] static QString folderPath();

    // Creates the folder (or tightens an existing one to 0700). Refuses a folder that is
    // a symbolic link or belongs to another user. Gives the reason when it fails.
    [[nodiscard]] std::optional<QString> prepare();
    [[nodiscard]] bool isPrepared() const { return m_prepared; }

    // The last path segment of a URL, percent-decoded, with every character other than
    // an ASCII letter, digit, "_" or "." replaced by "_"; empty when the URL has none.
    [[nodiscard]] static QString cleanedLastSegment(const QString &url);
    // "<hash of the URL>_<cleaned last segment>", or empty when the URL has no segment.
    [[nodiscard]] static QString fileNameFor(const QString &url);
    // The file of a URL in the folder, or empty when the URL has no segment (or there
    // is no folder).
    [[nodiscard]] static QString pathFor(const QString &url);

    // A regular file (not a link) is at the path, readable and of the length it was
    // written with: a complete earlier download.
    [[nodiscard]] static bool hasFile(const QString &path);
    // Writes the bytes atomically, replacing a file or a link in its place; never
    // writes through a link. Waits for the write. Throws HttpClientError with the reason
    // when it fails.
    void store(const QString &path, const QByteArray &bytes);
    // Counts a file written at the path by someone else (a download streamed there) as
    // this cache's own, for the clean-up.
    void adopt(const QString &path) { m_written.insert(path); }

    // Deletes the given files that this cache wrote; gives the paths it could not delete.
    QStringList removeWrittenFiles(const QStringList &paths);
    [[nodiscard]] bool wrote(const QString &path) const { return m_written.contains(path); }

private:
    bool m_prepared = false;
    QSet<QString> m_written;
};
