#include "data/storage/preference_store.h"

#include <QSettings>

#include <memory>

namespace {

QString &overridePath()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> open()
{
    if (!overridePath().isEmpty())
        return std::make_unique<QSettings>(overridePath(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ovik"),
                                       QStringLiteral("ovik-app"));
}

bool store(const QString &key, const QVariant &value)
{
    auto settings = open();
    settings->setValue(key, value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace

bool PreferenceStore::setString(const QString &key, const QString &value) { return store(key, value); }
bool PreferenceStore::setBool(const QString &key, bool value) { return store(key, value); }
bool PreferenceStore::setInt(const QString &key, qint64 value) { return store(key, value); }

std::optional<QString> PreferenceStore::getString(const QString &key)
{
    auto settings = open();
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString();
}

std::optional<bool> PreferenceStore::getBool(const QString &key)
{
    auto settings = open();
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toBool();
}

bool PreferenceStore::contains(const QString &key)
{
    return open()->contains(key);
}

bool PreferenceStore::clear()
{
    auto settings = open();
    settings->clear();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QString PreferenceStore::fileName()
{
    return open()->fileName();
}

void PreferenceStore::setFileNameForTesting(const QString &path)
{
    overridePath() = path;
}
