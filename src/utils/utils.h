#pragma once

#include "data/json.h"

#include <QString>

class QObject;

// Shows the outcome of an operation as a message banner over the asking screen.
class Utils
{
public:
    static void flushBarSuccessMessage(const QString &message, QObject *context);
    static void flushBarErrorMessage(const QString &message, QObject *context);
    // A response map as a success or error banner; nothing once the screen is gone.
    static void showApiResponse(const Json &response, QObject *context);
    // The failure map {"success": false, "message": message}.
    [[nodiscard]] static Json errorResponse(const QString &message);
};
