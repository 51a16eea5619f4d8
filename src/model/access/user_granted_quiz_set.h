#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// A quiz set in a learner's granted or not-granted list.
struct UserGrantedQuizSet
{
    qint64 id = 0;
    qint64 folderId = 0;
    QString name;
    std::optional<QString> iconPath;
    QString accessType;
    qint64 questionCount = 0;
    qint64 durationMinutes = 0;
    QString folderName;

    [[nodiscard]] static UserGrantedQuizSet fromJson(const Json &json);
};
