#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the question screens show a file: its kind from a stored path or a content type,
// which preview or player it gets, its URLs, and the players' time texts and bars.
class QuestionMediaRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // By the text after the last "." (the whole path without one), lower-cased; nothing is
    // stripped, so a query after the extension leaves the path kindless.
    [[nodiscard]] Q_INVOKABLE static bool isImagePath(const QString &path);
    [[nodiscard]] Q_INVOKABLE static bool isAudioPath(const QString &path);
    [[nodiscard]] Q_INVOKABLE static bool isVideoPath(const QString &path);

    // "image", "audio", "video" or "other" for a content type that begins so; "none" without one.
    [[nodiscard]] Q_INVOKABLE static QString kindOfMime(const QString &mimeType);

    // What the editor's preview shows: "imageBytes", "audioBytes", "videoBytes" for a new
    // attachment of that type, "image", "audio", "video" for a stored file of that kind, or
    // "none" (a new attachment of another type, a stored file of another kind, nothing).
    [[nodiscard]] Q_INVOKABLE static QString filePreviewKind(bool hasBytes, const QString &mimeType,
                                                             const QString &existingPath);
    // What a question card shows for a stored file: "image", "audio", "video" or "file".
    [[nodiscard]] Q_INVOKABLE static QString mediaPreviewKind(const QString &path);

    // {base}/api/res/<path>, the segments encoded.
    [[nodiscard]] Q_INVOKABLE static QString resourceUrl(const QString &path);
    // The text after the last "/" (the whole text without one).
    [[nodiscard]] Q_INVOKABLE static QString lastSegment(const QString &path);
    // The name part of a URL: after its last "/", cut before the first "?".
    [[nodiscard]] Q_INVOKABLE static QString urlFileName(const QString &url);

    // MM:SS of the minutes within the hour and the seconds within the minute.
    [[nodiscard]] Q_INVOKABLE static QString timeText(qint64 milliseconds);
    // The slider's end in whole seconds; 1 for a clip shorter than a second.
    [[nodiscard]] Q_INVOKABLE static int sliderEnd(qint64 durationMs);
    // Where a drag of the slider to `seconds` seeks, in milliseconds (whole seconds).
    [[nodiscard]] Q_INVOKABLE static qint64 seekTarget(double seconds);
    // A player's media status (QMediaPlayer::MediaStatus) once the clip can be shown and played.
    [[nodiscard]] Q_INVOKABLE static bool hasLoaded(int mediaStatus);
    // The compact bar's fill, 0 to 1; empty while the duration is under a millisecond.
    [[nodiscard]] Q_INVOKABLE static double progress(qint64 positionMs, qint64 durationMs);
};
