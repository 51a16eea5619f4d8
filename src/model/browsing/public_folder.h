#pragma once

#include "data/json.h"

#include <QString>

// A folder as the public content endpoints give it.
struct PublicFolder
{
    qint64 id = 0;
    QString name;
    QString iconPath;
    qint64 fileCount = 0;

    [[nodiscard]] static PublicFolder fromJson(const Json &json);
};
