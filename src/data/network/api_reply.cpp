#include "data/network/api_reply.h"

#include "data/app_exception.h"
#include "data/network/body_decoder.h"
#include "data/response_normalizer.h"

namespace ApiReply {

namespace {

Json failure(const QString &message)
{
    return Json{{"success", false}, {"message", JsonText::toStd(message)}};
}

} // namespace

std::optional<Json> parseBody(const HttpReply &reply)
{
    const QString text = decodeBody(reply.body, reply.header("content-type"));
    if (text.isEmpty())
        return std::nullopt;
    return JsonText::parse(JsonText::toStd(text));
}

Json responseMap(const HttpReply &reply)
{
    const QString text = decodeBody(reply.body, reply.header("content-type"));
    if (text.isEmpty()) {
        if (reply.status == 200 || reply.status == 201)
            return Json{{"success", true}, {"message", "Operation successful"}, {"data", Json::object()}};
        return failure(QStringLiteral("Empty response from server"));
    }
    Json parsed;
    try {
        parsed = JsonText::parse(JsonText::toStd(text));
    } catch (const FormatError &error) {
        return failure(errorText(error));
    }
    return normalizeApiResponse(std::move(parsed), reply.status);
}

} // namespace ApiReply
