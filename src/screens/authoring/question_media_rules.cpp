/*
 * Stateless rules that sort a file by extension or content type and turn player times into text,
 * slider ends and seek positions. The path checks share one helper over fixed extension lists, and
 * both preview methods try them in the order image, audio, video. No extension is in two lists, so
 * that order does not change the result. Times arrive in milliseconds, and negative or unusable
 * values are brought into range before the page sees them.
 */
#include "screens/authoring/question_media_rules.h"

#include "data/file_names.h"
#include "endpoints/url_builder.h"

#include <QMediaPlayer>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using FileNames::extensionOf;

bool hasExtension(const QString &path, const QStringList &extensions)
{
    // The match is exact and the lists are lower case, so this relies on extensionOf returning
    // lower case.
    return !path.isEmpty() && extensions.contains(extensionOf(path));
}

} // namespace

bool QuestionMediaRules::isImagePath(const QString &path)
{
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("webp")};
    return hasExtension(path, extensions);
}

bool QuestionMediaRules::isAudioPath(const QString &path)
{
    static const QStringList extensions{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
                                        QStringLiteral("m4a"), QStringLiteral("aac")};
    return hasExtension(path, extensions);
}

bool QuestionMediaRules::isVideoPath(const QString &path)
{
    static const QStringList extensions{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                        QStringLiteral("mkv"), QStringLiteral("webm")};
    return hasExtension(path, extensions);
}

QString QuestionMediaRules::kindOfMime(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return QStringLiteral("none");
    for (const char *kind : {"image", "audio", "video"}) {
        // A bare prefix is enough here: "image/png" gives "image", while "application/pdf" falls
        // through to "other".
        if (mimeType.startsWith(QLatin1String(kind)))
            return QString::fromLatin1(kind);
    }
    return QStringLiteral("other");
}

QString QuestionMediaRules::filePreviewKind(bool hasBytes, const QString &mimeType, const QString &existingPath)
{
    // New bytes win over the stored path: a PDF picked over a stored picture gives "none", not
    // "image".
    if (hasBytes) {
        for (const char *kind : {"image", "audio", "video"}) {
            if (mimeType.startsWith(QLatin1String(kind) + QLatin1Char('/')))
                return QString::fromLatin1(kind) + QStringLiteral("Bytes");
        }
        return QStringLiteral("none");
    }
    if (isImagePath(existingPath))
        return QStringLiteral("image");
    if (isAudioPath(existingPath))
        return QStringLiteral("audio");
    if (isVideoPath(existingPath))
        return QStringLiteral("video");
    return QStringLiteral("none");
}

QString QuestionMediaRules::mediaPreviewKind(const QString &path)
{
    if (isImagePath(path))
        return QStringLiteral("image");
    if (isAudioPath(path))
        return QStringLiteral("audio");
    if (isVideoPath(path))
        return QStringLiteral("video");
    return QStringLiteral("file");
}

QString QuestionMediaRules::resourceUrl(const QString &path)
{
    return UrlBuilder::resource(path);
}

QString QuestionMediaRules::lastSegment(const QString &path)
{
    return FileNames::lastSegment(path);
}

QString QuestionMediaRules::urlFileName(const QString &url)
{
    const QString last = lastSegment(url);
    const qsizetype query = last.indexOf(QLatin1Char('?'));
    // For "a/clip.mp3?x=1" the last segment is "clip.mp3?x=1", and the cut leaves "clip.mp3".
    return query < 0 ? last : last.left(query);
}

QString QuestionMediaRules::timeText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    // 3725000 ms is 3725 s: 62 minutes wrap to 2 and 5 seconds remain, giving "02:05".
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int QuestionMediaRules::sliderEnd(qint64 durationMs)
{
    const qint64 seconds = durationMs / 1000;
    // An unknown duration of 0 also gives 1, so the slider's range is never empty.
    return seconds < 1 ? 1 : int(seconds);
}

qint64 QuestionMediaRules::seekTarget(double seconds)
{
    // This comes before the conversion below, because casting NaN or infinity to an integer is
    // undefined.
    if (!std::isfinite(seconds) || seconds < 0)
        return 0;
    return qint64(std::trunc(seconds)) * 1000;
}

double QuestionMediaRules::progress(qint64 positionMs, qint64 durationMs)
{
    // Guards the division while the duration is still unknown.
    if (durationMs < 1)
        return 0.0;
    return std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
}

bool QuestionMediaRules::hasLoaded(int mediaStatus)
{
    // Stalled and ended clips still count as loaded, so neither sends the player back to its
    // unloaded look.
    switch (QMediaPlayer::MediaStatus(mediaStatus)) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}
