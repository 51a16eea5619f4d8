/*
 * Turns player times in milliseconds into the whole-second slider numbers and texts of the media
 * controls, with negative times counted as 0, and tells whether a media status means loaded.
 */
#include "screens/quiz/quiz_media_rules.h"

#include "screens/quiz/quiz_timer.h"

#include <QMediaPlayer>

int QuizMediaRules::sliderMaximum(qint64 durationMs)
{
    // Part seconds are cut: 75900 ms gives 75. Under one second the maximum is 1, so the slider's
    // range is never empty.
    const qint64 seconds = std::max<qint64>(durationMs, 0) / 1000;
    return seconds > 0 ? int(seconds) : 1;
}

int QuizMediaRules::sliderValue(qint64 positionMs, qint64 durationMs)
{
    return int(std::clamp<qint64>(std::max<qint64>(positionMs, 0) / 1000, 0, sliderMaximum(durationMs)));
}

QString QuizMediaRules::formatDuration(qint64 seconds)
{
    // The same text as the countdown's.
    return QuizTimer::format(int(std::max<qint64>(seconds, 0)));
}

bool QuizMediaRules::hasLoaded(int mediaStatus)
{
    switch (QMediaPlayer::MediaStatus(mediaStatus)) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

QString QuizMediaRules::progressText(qint64 positionMs, qint64 durationMs)
{
    return formatDuration(std::max<qint64>(positionMs, 0) / 1000) + QStringLiteral(" / ")
        + formatDuration(std::max<qint64>(durationMs, 0) / 1000);
}
