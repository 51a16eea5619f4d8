#include "utils/utils.h"

#include "data/api_response.h"
#include "utils/banner_host.h"

void Utils::flushBarSuccessMessage(const QString &message, QObject *context)
{
    if (BannerHost *host = BannerHost::forContext(context))
        host->show(BannerHost::Kind::Success, message);
}

void Utils::flushBarErrorMessage(const QString &message, QObject *context)
{
    if (BannerHost *host = BannerHost::forContext(context))
        host->show(BannerHost::Kind::Error, message);
}

void Utils::showApiResponse(const Json &response, QObject *context)
{
    // A closed screen is a null context: the caller holds it through a QPointer.
    if (!context)
        return;
    const auto success = response.is_object() ? response.find("success") : response.end();
    const bool ok = success != response.end() && success->is_boolean() && success->get<bool>();
    const auto message = response.is_object() ? response.find("message") : response.end();
    QString text;
    if (message != response.end() && !message->is_null())
        text = JsonText::toText(*message);
    else
        text = ok ? QStringLiteral("Operation successful") : QStringLiteral("Operation failed");
    if (ok)
        flushBarSuccessMessage(text, context);
    else
        flushBarErrorMessage(text, context);
}

Json Utils::errorResponse(const QString &message)
{
    return StandardResponse<>::error(message).toJson();
}
