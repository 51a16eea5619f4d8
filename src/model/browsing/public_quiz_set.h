#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// A quiz set as the public content endpoints give it.
struct PublicQuizSet
{
    qint64 id = 0;
    QString title;
    std::optional<QString> iconPath;
    qint64 questionCount = 0;
    QString accessType;

    [[nodiscard]] static PublicQuizSet fromJson(const Json &json);
};
