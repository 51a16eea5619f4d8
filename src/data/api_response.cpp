/*
 * Names each request state for ApiResponse's text form; a value outside the three gives an empty
 * string.
 */
#include "data/api_response.h"

QString statusText(Status status)
{
    switch (status) {
    case Status::LOADING:
        return QStringLiteral("Status.LOADING");
    case Status::COMPLETED:
        return QStringLiteral("Status.COMPLETED");
    case Status::ERROR:
        return QStringLiteral("Status.ERROR");
    }
    return {};
}
