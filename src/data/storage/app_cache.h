#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// This application's private cache folder (<cache location>, mode 0700) and the folders
// inside it: the QML engine's picture cache and the quiz media. Only this application
// writes there, so clearing old files touches nothing foreign.
class AppCache
{
public:
    // Files left from earlier runs (crashed or abandoned quizzes, old pictures) go after this.
    static constexpr std::chrono::hours kMaxAge{24};

    // <cache location>; empty when the system has none.
    [[nodiscard]] static QString rootPath();
    // <cache location>/pictures, the disk cache of pictures QML loads from their URL.
    [[nodiscard]] static QString picturesPath();

    // Creates the cache folder and `path` inside it, both private (0700) from the start, or
    // tightens existing ones. Refuses a folder that is a symbolic link or belongs to another
    // user. Gives the reason when it fails.
    [[nodiscard]] static std::optional<QString> preparePrivateFolder(const QString &path);

    // Removes the regular files under the cache folder last changed before now - maxAge.
    // Links are neither followed nor counted. Gives the number of files removed.
    static int removeStaleFiles(const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                std::chrono::seconds maxAge = kMaxAge);
};
