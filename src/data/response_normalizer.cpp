#include "data/response_normalizer.h"

namespace {

const Json *bodyMember(const Json &body, const char *key)
{
    if (!body.is_object())
        return nullptr;
    const auto it = body.find(key);
    return it == body.end() ? nullptr : &*it;
}

bool isNonEmptyText(const Json *value)
{
    return value && value->is_string() && !value->get_ref<const std::string &>().empty();
}

// The most specific error text a failed answer carries, or the fallback.
std::string extractError(const Json &body, const std::string &fallback)
{
    if (!body.is_object())
        return fallback;
    for (const char *key : {"errors", "error", "err", "message"}) {
        if (const Json *value = bodyMember(body, key); isNonEmptyText(value))
            return value->get<std::string>();
    }
    const Json *errors = bodyMember(body, "errors");
    if (errors && errors->is_object() && !errors->empty()) {
        const Json &first = errors->begin().value();
        if (first.is_array() && !first.empty())
            return JsonText::toStd(JsonText::toText(first.front()));
        if (first.is_string())
            return first.get<std::string>();
    }
    if (errors && errors->is_array() && !errors->empty())
        return JsonText::toStd(JsonText::toText(errors->front()));
    return fallback;
}

std::string defaultMessage(int statusCode)
{
    switch (statusCode) {
    case 400: return "Bad request";
    case 401: return "Unauthorised \u2014 please log in again";
    case 403: return "Forbidden \u2014 you do not have permission";
    case 404: return "Resource not found";
    case 409: return "Conflict \u2014 resource already exists";
    case 422: return "Validation failed";
    case 429: return "Too many requests \u2014 please slow down";
    case 500: return "Internal server error";
    case 502: return "Bad gateway";
    case 503: return "Service unavailable";
    default: return "Request failed (HTTP " + std::to_string(statusCode) + ")";
    }
}

std::string messageOr(const Json &body, const char *fallback)
{
    const Json *message = bodyMember(body, "message");
    if (message && !message->is_null())
        return JsonText::toStd(JsonText::toText(*message));
    return fallback;
}

} // namespace

bool isSuccess(const Json &map)
{
    if (!map.is_object())
        return false;
    const auto success = map.find("success");
    return success != map.end() && success->is_boolean() && success->get<bool>();
}

Json normalizeApiResponse(Json body, int statusCode)
{
    if (statusCode < 200 || statusCode > 299)
        return Json{{"success", false}, {"message", extractError(body, defaultMessage(statusCode))}};

    if (body.is_object() && body.contains("success"))
        return body;

    if (body.is_object() && body.contains("status")) {
        const Json &status = body["status"];
        const bool success = (status.is_boolean() && status.get<bool>())
            || (status.is_string() && status.get_ref<const std::string &>() == "success");
        Json map{{"success", success},
                 {"message", messageOr(body, success ? "Operation successful" : "Operation failed")}};
        if (const auto data = body.find("data"); data != body.end())
            map["data"] = std::move(*data);
        return map;
    }

    if (body.is_array())
        return Json{{"success", true}, {"message", "Data retrieved successfully"}, {"data", std::move(body)}};

    if (!body.is_object())
        return Json{{"success", true}, {"message", "Operation successful"}, {"data", std::move(body)}};

    Json map{{"success", true}, {"message", messageOr(body, "Operation successful")}};
    if (const auto data = body.find("data"); data != body.end())
        map["data"] = std::move(*data);
    else
        map["data"] = std::move(body);
    return map;
}
