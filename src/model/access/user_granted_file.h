#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// A file in a learner's granted or not-granted list.
struct UserGrantedFile
{
    qint64 id = 0;
    QString name;
    QString filePath;
    std::optional<QString> iconPath;
    QString accessType;
    qint64 folderId = 0;
    QString folderName;

    [[nodiscard]] static UserGrantedFile fromJson(const Json &json);
};
