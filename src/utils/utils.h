#pragma once

#include "data/json.h"

#include <QString>

#include <exception>

class QObject;

// Shows the outcome of an operation as a message banner over the asking screen.
class Utils
{
public:
    static void showSuccessBanner(const QString &message, QObject *context);
    static void showErrorBanner(const QString &message, QObject *context);
    // The earlier names of the two above, kept until every branch has moved over.
    static void flushBarSuccessMessage(const QString &message, QObject *context) { showSuccessBanner(message, context); }
    static void flushBarErrorMessage(const QString &message, QObject *context) { showErrorBanner(message, context); }
    // The error banner of an operation that failed: its prefix followed by the failure's text.
    static void showFailure(const QString &prefix, const std::exception &error, QObject *context);
    // A response map as a success or error banner; nothing once the screen is gone.
    static void showApiResponse(const Json &response, QObject *context);
    // The failure map {"success": false, "message": message}.
    [[nodiscard]] static Json errorResponse(const QString &message);
};
