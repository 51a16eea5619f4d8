/*
 * Converts player times in milliseconds to whole seconds for a slider and its label, treating
 * negative times as 0.
 */
#include "screens/play_quiz/quiz_media_rules.h"

// At least 1, so a clip of unknown length or under a second still gives the slider a range.
int QuizMediaRules::sliderMaximum(qint64 durationMs)
{
    const qint64 seconds = std::max<qint64>(durationMs, 0) / 1000;
    return seconds > 0 ? int(seconds) : 1;
}

int QuizMediaRules::sliderValue(qint64 positionMs, qint64 durationMs)
{
    return int(std::clamp<qint64>(std::max<qint64>(positionMs, 0) / 1000, 0, sliderMaximum(durationMs)));
}

QString QuizMediaRules::formatDuration(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    // Minutes are not split into hours: 65 gives "1:05", 3600 gives "60:00".
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString QuizMediaRules::progressText(qint64 positionMs, qint64 durationMs)
{
    return formatDuration(std::max<qint64>(positionMs, 0) / 1000) + QStringLiteral(" / ")
        + formatDuration(std::max<qint64>(durationMs, 0) / 1000);
}
