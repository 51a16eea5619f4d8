#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The persistent key-value store of this application's own preferences. It lives in
// a settings file of its own, so clearing it touches nothing else.
class PreferenceStore
{
public:
    // True when the value reached the disk.
    [[nodiscard]] static bool setString(const QString &key, const QString &value);
    [[nodiscard]] static bool setBool(const QString &key, bool value);
    [[nodiscard]] static bool setInt(const QString &key, qint64 value);

    [[nodiscard]] static std::optional<QString> getString(const QString &key);
    [[nodiscard]] static std::optional<bool> getBool(const QString &key);
    [[nodiscard]] static bool contains(const QString &key);
    // Removes every key of this application's store; true when that reached the disk.
    [[nodiscard]] static bool clear();

    // The settings file in use (tests redirect it).
    [[nodiscard]] static QString fileName();
    static void setFileNameForTesting(const QString &path);
};
