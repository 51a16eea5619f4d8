#include "utils/utils.h"

#include "data/api_response.h"
#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "utils/banner_host.h"

void Utils::showSuccessBanner(const QString &message, QObject *context)
{
    if (BannerHost *host = BannerHost::forContext(context))
        host->show(BannerHost::Kind::Success, message);
}

void Utils::showErrorBanner(const QString &message, QObject *context)
{
    if (BannerHost *host = BannerHost::forContext(context))
        host->show(BannerHost::Kind::Error, message);
}

void Utils::showFailure(const QString &prefix, const std::exception &error, QObject *context)
{
    showErrorBanner(prefix + errorText(error), context);
}

void Utils::showApiResponse(const Json &response, QObject *context)
{
    // A closed screen is a null context: the caller holds it through a QPointer.
    if (!context)
        return;
    const bool ok = isSuccess(response);
    const auto message = response.is_object() ? response.find("message") : response.end();
    QString text;
    if (message != response.end() && !message->is_null())
        text = JsonText::toText(*message);
    else
        text = ok ? QStringLiteral("Operation successful") : QStringLiteral("Operation failed");
    if (ok)
        showSuccessBanner(text, context);
    else
        showErrorBanner(text, context);
}

Json Utils::errorResponse(const QString &message)
{
    return StandardResponse<>::error(message).toJson();
}
