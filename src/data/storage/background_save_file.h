#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

// A file saved as QSaveFile saves one, written on a worker thread so that the interface
// thread never waits for the disk: it hands over each piece as it arrives and awaits the end.
// The bytes go to a new file beside the target, created exclusively (so never through a
// link); once complete it is renamed into place, which replaces a file or a link at the
// target without following it. A durable file is flushed to the disk before the rename; a
// cache file is not: it records the length it was written with instead, so that a file a
// power cut left short is known as such (isWholeCacheFile) and fetched again.
class BackgroundSaveFile
{
public:
    enum class Durability { Durable, Cache };

    explicit BackgroundSaveFile(const QString &target, Durability durability = Durability::Durable);
    // Discards what was written unless it was committed; never waits.
    ~BackgroundSaveFile();
    Q_DISABLE_COPY_MOVE(BackgroundSaveFile)

    // Creates the temporary file, on the calling thread: it is quick, and a folder that
    // cannot be written is known before anything is fetched. Gives the reason when it fails.
    [[nodiscard]] std::optional<QString> open();
    // Queues the bytes for the worker; never waits. Ignored once a write has failed.
    void write(const QByteArray &bytes);
    // Whether a write has failed already: what follows would be lost.
    [[nodiscard]] bool hasFailed() const;
    // The bytes handed over and not yet written: a caller keeps this bounded by reading no
    // more while it is high.
    [[nodiscard]] qint64 queuedBytes() const;
    // Once the queued writes are done, renames the file into place: the result is empty, or
    // the reason it failed (then nothing is left under either name).
    [[nodiscard]] QFuture<std::optional<QString>> commit();
    // Removes the temporary file once the queued writes are done.
    [[nodiscard]] QFuture<std::optional<QString>> discard();

    // Whether a regular file (not a link) at the path is a whole cache file: it carries the
    // length it was written with and still has it. A file written otherwise, cut short, or on
    // a file system that keeps no such record, is not.
    [[nodiscard]] static bool isWholeCacheFile(const QString &path);

private:
    struct Shared;

    [[nodiscard]] QFuture<std::optional<QString>> finish(bool keep);
    static void drain(const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> m_shared;
    bool m_finished = false;
};
