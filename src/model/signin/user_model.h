#pragma once

#include "data/json.h"

#include <QString>

#include <optional>

// A user as the backend sends it (login answer, user lists) and as the session store
// gives it back.
struct UserModel
{
    std::optional<qint64> id;
    std::optional<QString> fullName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> image;
    std::optional<QString> role;
    std::optional<QString> csrfToken;
    // Set only when the session store rebuilds a user.
    std::optional<bool> isLoggedIn;

    // Parses the map's "data" object when it has one, else the map. Throws FormatError
    // when a text field holds another type.
    [[nodiscard]] static UserModel fromJson(const Json &json);
    // Holds the CSRF token: never log it.
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] bool isAdmin() const { return role.value_or(QString()) == QLatin1String("admin"); }
    // A description for logs, without any secret.
    [[nodiscard]] QString toString() const;
};
