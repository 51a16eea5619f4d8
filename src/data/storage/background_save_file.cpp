#include "data/storage/background_save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPromise>
#include <QRandomGenerator>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <variant>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

namespace {

constexpr int kNameAttempts = 16;
constexpr int kSuffixLength = 6;
// Where a cache file keeps the length it was written with.
[[maybe_unused]] constexpr char kLengthAttribute[] = "user.ovik.length";

// Created new or not at all, so a link (or anything else) at the name is never opened; the
// descriptor is not handed to the programs this application starts.
#ifdef __GLIBC__
constexpr char kCreateNew[] = "wbxe";
#else
constexpr char kCreateNew[] = "wbx";
#endif

// Writes wait on the disk, not on the processor: a pool of their own keeps them from
// holding up the work that shares Qt's global one.
QThreadPool &writerPool()
{
    static QThreadPool pool;
    return pool;
}

// ".<six letters or digits>" after the target's name, as QSaveFile names its own.
QString temporaryName(const QString &target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < kSuffixLength; ++i)
        name.append(QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]));
    return name;
}

// Waits until the file's bytes are on the disk.
bool syncToDisk(std::FILE *file)
{
#if defined(Q_OS_LINUX)
    return ::fdatasync(::fileno(file)) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(::fileno(file)) == 0;
#else
    return true;
#endif
}

// Best effort: a file system without extended attributes leaves the file without a record,
// and such a file never counts as whole.
void recordLength([[maybe_unused]] std::FILE *file, [[maybe_unused]] qint64 length)
{
#ifdef Q_OS_LINUX
    const QByteArray value = QByteArray::number(length);
    ::fsetxattr(::fileno(file), kLengthAttribute, value.constData(), size_t(value.size()), 0);
#endif
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

struct BackgroundSaveFile::Shared
{
    struct Finish
    {
        bool keep = false;
        // Empty when nobody waits for the end (the file was dropped unfinished).
        std::shared_ptr<QPromise<std::optional<QString>>> promise;
    };
    using Step = std::variant<QByteArray, Finish>;

    QString target;
    QString temporary;
    Durability durability = Durability::Durable;
    // Opened on the caller's thread before the first step is queued; used by the worker only
    // from then on.
    std::FILE *file = nullptr;
    // Set by the worker, read anywhere.
    std::atomic_bool failed = false;
    // The worker's: why the first write failed, and how much went out.
    QString error;
    qint64 written = 0;

    // Handed over and not yet written; read anywhere.
    std::atomic<qint64> queued = 0;

    QMutex mutex;
    // Guarded by the mutex. Only one drain runs at a time, which keeps the steps in order.
    std::deque<Step> steps;
    bool draining = false;

    void push(Step step, const std::shared_ptr<Shared> &self)
    {
        bool start = false;
        {
            const QMutexLocker lock(&mutex);
            steps.push_back(std::move(step));
            start = !draining;
            draining = true;
        }
        if (start)
            writerPool().start([self] { drain(self); });
    }

    void writeOut(const QByteArray &bytes)
    {
        if (failed)
            return;
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) != size_t(bytes.size())) {
            error = QStringLiteral("Cannot write %1: %2").arg(target, qt_error_string(errno));
            failed = true;
            return;
        }
        written += bytes.size();
    }

    void end(const Finish &finish)
    {
        std::optional<QString> problem;
        if (failed)
            problem = error;
        if (finish.keep && !problem && std::fflush(file) != 0)
            problem = QStringLiteral("Cannot write %1: %2").arg(target, qt_error_string(errno));
        if (finish.keep && !problem && durability == Durability::Durable && !syncToDisk(file))
            problem = QStringLiteral("Cannot write %1: %2").arg(target, qt_error_string(errno));
        if (finish.keep && !problem && durability == Durability::Cache)
            recordLength(file, written);
        if (std::fclose(file) != 0 && finish.keep && !problem)
            problem = QStringLiteral("Cannot write %1: %2").arg(target, qt_error_string(errno));
        file = nullptr;
        std::error_code code;
        if (finish.keep && !problem) {
            std::filesystem::rename(fsPath(temporary), fsPath(target), code);
            if (code)
                problem = QStringLiteral("Cannot save %1: %2").arg(target, QString::fromStdString(code.message()));
        }
        if (!finish.keep || problem)
            std::filesystem::remove(fsPath(temporary), code);
        if (finish.promise) {
            finish.promise->addResult(problem);
            finish.promise->finish();
        }
    }
};

void BackgroundSaveFile::drain(const std::shared_ptr<Shared> &shared)
{
    for (;;) {
        Shared::Step step;
        {
            const QMutexLocker lock(&shared->mutex);
            if (shared->steps.empty()) {
                shared->draining = false;
                return;
            }
            step = std::move(shared->steps.front());
            shared->steps.pop_front();
        }
        if (const QByteArray *bytes = std::get_if<QByteArray>(&step)) {
            shared->writeOut(*bytes);
            shared->queued -= bytes->size();
        } else
            shared->end(std::get<Shared::Finish>(step));
    }
}

BackgroundSaveFile::BackgroundSaveFile(const QString &target, Durability durability)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->target = target;
    m_shared->durability = durability;
}

BackgroundSaveFile::~BackgroundSaveFile()
{
    if (!m_finished && m_shared->file)
        m_shared->push(Shared::Finish{}, m_shared);
}

std::optional<QString> BackgroundSaveFile::open()
{
    if (m_finished || m_shared->file)
        return QStringLiteral("Cannot write %1: already open").arg(m_shared->target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString temporary = temporaryName(m_shared->target);
        if (std::FILE *file = std::fopen(QFile::encodeName(temporary).constData(), kCreateNew)) {
            m_shared->temporary = temporary;
            m_shared->file = file;
            return std::nullopt;
        }
        if (errno != EEXIST)
            return QStringLiteral("Cannot write %1: %2").arg(m_shared->target, qt_error_string(errno));
    }
    return QStringLiteral("Cannot write %1: no free temporary name").arg(m_shared->target);
}

void BackgroundSaveFile::write(const QByteArray &bytes)
{
    if (m_finished || !m_shared->file || bytes.isEmpty() || hasFailed())
        return;
    m_shared->queued += bytes.size();
    m_shared->push(bytes, m_shared);
}

qint64 BackgroundSaveFile::queuedBytes() const
{
    return m_shared->queued;
}

bool BackgroundSaveFile::isWholeCacheFile(const QString &path)
{
#ifdef Q_OS_LINUX
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
        return false;
    char value[24] = {};
    const ssize_t length = ::lgetxattr(name.constData(), kLengthAttribute, value, sizeof value - 1);
    bool ok = false;
    return length > 0 && QByteArray(value, length).toLongLong(&ok) == status.st_size && ok;
#else
    // No record to compare with: a file is whole when it is not empty.
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && info.size() > 0;
#endif
}

bool BackgroundSaveFile::hasFailed() const
{
    return m_shared->failed;
}

QFuture<std::optional<QString>> BackgroundSaveFile::commit()
{
    return finish(true);
}

QFuture<std::optional<QString>> BackgroundSaveFile::discard()
{
    return finish(false);
}

QFuture<std::optional<QString>> BackgroundSaveFile::finish(bool keep)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> future = promise->future();
    promise->start();
    // The worker owns the file once it is finished: m_finished is read first.
    if (m_finished || !m_shared->file) {
        promise->addResult(keep ? std::optional(QStringLiteral("Cannot save %1: not open").arg(m_shared->target))
                                : std::nullopt);
        promise->finish();
        return future;
    }
    m_finished = true;
    m_shared->push(Shared::Finish{keep, promise}, m_shared);
    return future;
}
