/*
 * Prepares the application's cache folders as owner-only directories and deletes old files from
 * them. Both jobs start from rootPath(), so with no cache location preparation gives a reason and
 * cleanup returns 0. Preparation reports through an optional string: nullopt means success, text
 * says what failed.
 */
#include "data/storage/app_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// One private folder level: made 0700 when missing, checked and tightened when present.
std::optional<QString> prepareOne(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("The folder %1 is a link; it is not used").arg(path);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent))
            return QStringLiteral("Cannot create %1").arg(parent);
#ifdef Q_OS_UNIX
        // Created private from the start rather than tightened afterwards.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
#else
        if (!QDir().mkdir(path))
            return QStringLiteral("Cannot create %1").arg(path);
#endif
        // QFileInfo caches what it read, here that nothing existed; without the refresh the checks
        // below would reject the folder just made.
        info.refresh();
    }
    // Asked again because mkdir accepts EEXIST: whatever took the name in the meantime must still
    // prove to be a real folder.
    if (info.isSymLink() || !info.isDir())
        return QStringLiteral("The folder %1 is not a folder").arg(path);
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return QStringLiteral("The folder %1 belongs to another user").arg(path);
#endif
    if (!QFile::setPermissions(path, kOwnerOnly))
        return QStringLiteral("Cannot make %1 private").arg(path);
    return std::nullopt;
}

} // namespace

QString AppCache::rootPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString AppCache::picturesPath()
{
    const QString root = rootPath();
    return root.isEmpty() ? QString() : root + QStringLiteral("/pictures");
}

std::optional<QString> AppCache::preparePrivateFolder(const QString &path)
{
    const QString root = rootPath();
    if (root.isEmpty() || path.isEmpty())
        return QStringLiteral("This system has no cache location");
    // The root goes first: prepareOne makes missing parents with mkpath, which would create the
    // root with default permissions instead of 0700.
    if (std::optional<QString> problem = prepareOne(root))
        return problem;
    return path == root ? std::nullopt : prepareOne(path);
}

int AppCache::removeStaleFiles(const QDateTime &now, std::chrono::seconds maxAge)
{
    const QString root = rootPath();
    const QFileInfo rootInfo(root);
    if (root.isEmpty() || rootInfo.isSymLink() || !rootInfo.isDir())
        return 0;
    // With the default 24 hours, 86400 seconds are taken off: at noon the cut-off is noon the day
    // before, and a file changed exactly then stays.
    const QDateTime cutOff = now.addSecs(-maxAge.count());
    int removed = 0;
    // Without FollowSymlinks the walk never leaves the folder through a link.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        // A file that cannot be removed is passed over and not counted.
        if (info.lastModified() < cutOff && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}
