#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// The signed-in user as the current-user endpoint returns it.
struct GetMeModel
{
    std::optional<qint64> id;
    std::optional<QString> fullName;
    std::optional<QString> image;
    std::optional<QString> email;
    std::optional<QString> role;

    // Throws FormatError when a value has the wrong type ("phone" is checked, not kept).
    [[nodiscard]] static GetMeModel fromJson(const Json &json);
};
