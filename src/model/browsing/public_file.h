#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// A file as the public content endpoints give it.
struct PublicFile
{
    qint64 id = 0;
    QString name;
    QString filePath;
    std::optional<QString> iconPath;
    QString accessType;
    QString status;

    [[nodiscard]] static PublicFile fromJson(const Json &json);
};
