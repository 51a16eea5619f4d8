/*
 * Turns a reply's bytes into text, then JSON, then the map a caller tests. bodyText decodes by the
 * content type and JsonText::parse applies the nesting limit; both report trouble as FormatError,
 * and the functions differ in what they do with it. parseBody lets it through, responseMap and
 * uploadAnswer can turn it into a failure map, and publicListAnswer replaces it with one of its
 * own.
 */
#include "data/network/api_reply.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/network/body_decoder.h"
#include "data/response_normalizer.h"

namespace ApiReply {

namespace {

Json failure(const QString &message)
{
    return Json{{"success", false}, {"message", JsonText::toStd(message)}};
}

QString bodyText(const HttpReply &reply)
{
    return decodeBody(reply.body, reply.header("content-type"));
}

} // namespace

std::optional<Json> parseBody(const HttpReply &reply)
{
    const QString text = bodyText(reply);
    if (text.isEmpty())
        return std::nullopt;
    return JsonText::parse(JsonText::toStd(text));
}

Json emptyBodyMap(int status)
{
    if (status == 200 || status == 201)
        return Json{{"success", true}, {"message", "Operation successful"}, {"data", Json::object()}};
    return failure(QStringLiteral("Empty response from server"));
}

Json responseMap(const HttpReply &reply, const std::optional<Json> &unreadable)
{
    QString text;
    try {
        text = bodyText(reply);
    } catch (const FormatError &) {
        // Bytes that do not decode leave no text to parse, so without a given map the error goes
        // on to the caller, unlike the parse failure below.
        if (unreadable)
            return *unreadable;
        throw;
    }
    // An empty body is settled by its status even when unreadable is given: 201 is a success, 204
    // a failure.
    if (text.isEmpty())
        return emptyBodyMap(reply.status);
    Json parsed;
    try {
        parsed = JsonText::parse(JsonText::toStd(text));
    } catch (const FormatError &error) {
        return unreadable ? *unreadable : failure(errorText(error));
    }
    return normalizeApiResponse(std::move(parsed), reply.status);
}

Json uploadAnswer(const HttpReply &reply)
{
    if (reply.body.isEmpty())
        return emptyBodyMap(reply.status);
    const auto invalid = [] { return failure(QStringLiteral("Invalid JSON from server")); };
    std::string text;
    try {
        text = JsonText::toStd(bodyText(reply));
    } catch (const FormatError &) {
        return invalid();
    }
    Json parsed;
    try {
        parsed = JsonText::parse(text);
    } catch (const FormatError &error) {
        // Nested past the limit has a message of its own; anything else is simply not JSON.
        if (JsonText::nestingDepth(text) > JsonText::kMaxDepth)
            return failure(errorText(error));
        return invalid();
    }
    if (!parsed.is_object())
        return failure(QStringLiteral("Unexpected response format"));
    return parsed;
}

Json publicListAnswer(const HttpReply &reply)
{
    if (reply.status != 200)
        return Json{{"success", false}};
    // Parsed with the nesting limit: the data block below is copied, and a copy of a deeper
    // document would exhaust the stack.
    Json body;
    try {
        // A failure leaves body null, so bad bytes, bad JSON and valid JSON of another type all
        // reach the one throw below.
        body = JsonText::parse(JsonText::toStd(bodyText(reply)));
    } catch (const FormatError &) {
    }
    if (!body.is_object())
        throw FormatError(QStringLiteral("the answer is not a JSON object"));
    // A missing or null data block becomes {}, while a list there makes objectOrEmpty throw
    // FormatError.
    return Json{{"success", true}, {"data", JsonFields::objectOrEmpty(body, "data")}};
}

} // namespace ApiReply
