#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

// The numbers behind the media controls of the question and video pages: seek steps,
// the seek slider in whole seconds and the position text.
class QuizMediaRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr qint64 kSeekStepMs = 10000;

    // Ten seconds back, not before the start; an unknown (negative) position counts as 0.
    [[nodiscard]] Q_INVOKABLE static qint64 rewindTarget(qint64 positionMs)
    {
        return std::max<qint64>(std::max<qint64>(positionMs, 0) - kSeekStepMs, 0);
    }
    // Ten seconds forward with no upper bound: the player stops at the end.
    [[nodiscard]] Q_INVOKABLE static qint64 forwardTarget(qint64 positionMs)
    {
        return std::max<qint64>(positionMs, 0) + kSeekStepMs;
    }
    // Where a player is sent for a seek to `targetMs`: a target past the end of a clip of
    // known length is its end. The media backend refuses a seek past the end and leaves the
    // clip where it was.
    [[nodiscard]] Q_INVOKABLE static qint64 seekWithinClip(qint64 targetMs, qint64 durationMs)
    {
        return durationMs > 0 ? std::min(targetMs, durationMs) : targetMs;
    }
    // The slider runs over whole seconds, 0 to the duration (0 to 1 while it is unknown).
    [[nodiscard]] Q_INVOKABLE static int sliderMaximum(qint64 durationMs);
    [[nodiscard]] Q_INVOKABLE static int sliderValue(qint64 positionMs, qint64 durationMs);
    // A drag seeks to the whole second under the thumb.
    [[nodiscard]] Q_INVOKABLE static qint64 sliderSeekTarget(qreal seconds) { return qint64(std::max<qreal>(seconds, 0)) * 1000; }
    // Whole minutes (not wrapped at 60), ":", seconds as two digits: 0:00, 1:15, 60:00.
    [[nodiscard]] Q_INVOKABLE static QString formatDuration(qint64 seconds);
    // A player's MediaStatus once its media can be shown and played (it has "initialised").
    [[nodiscard]] Q_INVOKABLE static bool hasLoaded(int mediaStatus);
    // "0:04 / 1:15" from milliseconds.
    [[nodiscard]] Q_INVOKABLE static QString progressText(qint64 positionMs, qint64 durationMs);
};
