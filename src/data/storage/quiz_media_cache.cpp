#include "data/storage/quiz_media_cache.h"

#include "data/app_exception.h"
#include "data/storage/app_cache.h"
#include "data/storage/background_save_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>


namespace {

// Long names are cut from the front so that the extension survives; with the hash in
// front the result stays well inside the usual 255-byte limit.
constexpr qsizetype kMaxSegmentLength = 120;
constexpr qsizetype kHashLength = 32;

bool isSafeAscii(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_'
        || c == U'.';
}

} // namespace

QString QuizMediaCache::folderPath()
{
    const QString cache = AppCache::rootPath();
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/quiz-media");
}

std::optional<QString> QuizMediaCache::prepare()
{
    const QString path = folderPath();
    if (path.isEmpty())
        return QStringLiteral("This system has no cache location for the media");
    if (std::optional<QString> problem = AppCache::preparePrivateFolder(path))
        return problem;
    m_prepared = true;
    return std::nullopt;
}

QString QuizMediaCache::cleanedLastSegment(const QString &url)
{
    // Split first, decode after: an encoded "/" belongs to the segment.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment =
        QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    QString cleaned;
    cleaned.reserve(segment.size());
    for (const char32_t c : QStringView(segment).toUcs4())
        cleaned.append(isSafeAscii(c) ? QChar(char16_t(c)) : QLatin1Char('_'));
    if (cleaned.size() > kMaxSegmentLength)
        cleaned = cleaned.right(kMaxSegmentLength);
    return cleaned;
}

QString QuizMediaCache::fileNameFor(const QString &url)
{
    const QString segment = cleanedLastSegment(url);
    if (segment.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hash.left(kHashLength)) + QLatin1Char('_') + segment;
}

QString QuizMediaCache::pathFor(const QString &url)
{
    const QString name = fileNameFor(url);
    const QString folder = folderPath();
    return name.isEmpty() || folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool QuizMediaCache::hasFile(const QString &path)
{
    // Files are not flushed to the disk: one that a power cut left short, or that cannot be
    // read, is fetched again.
    return BackgroundSaveFile::isWholeCacheFile(path) && QFileInfo(path).isReadable();
}

void QuizMediaCache::store(const QString &path, const QByteArray &bytes)
{
    BackgroundSaveFile file(path, BackgroundSaveFile::Durability::Cache);
    if (const std::optional<QString> problem = file.open())
        throw HttpClientError(*problem);
    file.write(bytes);
    QFuture<std::optional<QString>> saved = file.commit();
    saved.waitForFinished();
    if (const std::optional<QString> problem = saved.result())
        throw HttpClientError(*problem);
    m_written.insert(path);
}

QStringList QuizMediaCache::removeWrittenFiles(const QStringList &paths)
{
    QStringList failed;
    for (const QString &path : paths) {
        if (!m_written.contains(path))
            continue;
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(path)) {
            failed.append(path);
            continue;
        }
        m_written.remove(path);
    }
    return failed;
}
