#include "data/network/auth_network_api_service.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "data/network/body_decoder.h"
#include "data/network/multipart_form.h"
#include "data/network/network_api_service.h"
#include "data/network/request_timeouts.h"
#include "data/response_normalizer.h"
#include "endpoints/endpoints.h"
#include "model/signin/user_model.h"
#include "view_model/signin/user_view_model.h"

#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcAuthApi, "ovik.auth.api", QtInfoMsg)

namespace {

Json noInternet()
{
    return Json{{"success", false}, {"message", "No Internet Connection"}};
}

Json loginFailed(const char *reason)
{
    return Json{{"success", false}, {"message", std::string("Login failed: ") + reason}};
}

// The user of a login answer, strictly typed and without the "name" fallback.
UserModel loginUser(const Json &body)
{
    const auto data = body.is_object() ? body.find("data") : body.end();
    if (data == body.end() || !data->is_object())
        throw FormatError(QStringLiteral("The login answer holds no user"));
    UserModel user;
    user.id = JsonFields::optionalInteger(*data, "id");
    user.fullName = JsonFields::optionalText(*data, "full_name");
    user.email = JsonFields::optionalText(*data, "email");
    user.phone = JsonFields::optionalText(*data, "phone");
    user.image = JsonFields::optionalText(*data, "image");
    user.role = JsonFields::optionalText(*data, "role");
    user.csrfToken = JsonFields::optionalText(*data, "csrf_token");
    return user;
}

} // namespace

HeaderList AuthNetworkApiService::_getHeaders()
{
    return {{"accept", "application/json"}, {"content-type", "application/json"}};
}

std::optional<QString> AuthNetworkApiService::sessionFromSetCookie(const QByteArray &header)
{
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]"));
    const QStringList pieces = QString::fromLatin1(header).split(separators, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString pair = piece.section(QLatin1Char(';'), 0, 0);
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0 || pair.left(eq).trimmed() != QLatin1String("OVIK_SESSION"))
            continue;
        const QString value = pair.mid(eq + 1).trimmed();
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

QCoro::Task<Json> AuthNetworkApiService::login(Json credentials)
{
    HttpReply reply;
    try {
        reply = co_await HttpTransport::send("POST", HttpTransport::requestUrl(AuthEndpoints::login()), _getHeaders(),
                                             QByteArray::fromStdString(credentials.dump()), RequestTimeouts::login());
    } catch (const FetchDataException &) {
        co_return noInternet();
    }

    const QString text = decodeBody(reply.body, reply.header("content-type"));
    Json body = Json::object();
    if (!text.isEmpty()) {
        body = Json::parse(JsonText::toStd(text), nullptr, false);
        if (body.is_discarded())
            throw FormatError(QStringLiteral("The login answer is not valid JSON"));
    }
    Json map = normalizeApiResponse(body, reply.status);
    const auto success = map.find("success");
    if (success == map.end() || !success->is_boolean() || !success->get<bool>())
        co_return map;

    const std::optional<QString> session = sessionFromSetCookie(reply.header("set-cookie"));
    if (!session) {
        qCWarning(lcAuthApi) << "login answer carried no session cookie";
        co_return loginFailed("the server did not start a session.");
    }
    UserViewModel store;
    if (!co_await store.saveUser(loginUser(body), *session)) {
        // Nothing half-written: a partial session would be worse than none.
        (void)co_await store.removeUser();
        co_return loginFailed("the session could not be saved on this computer.");
    }
    co_return map;
}

Json AuthNetworkApiService::returnResponse(const HttpReply &reply)
{
    QString text;
    try {
        text = decodeBody(reply.body, reply.header("content-type"));
    } catch (const FormatError &) {
        text = QString::fromLatin1(reply.body);
        return text.contains(QLatin1String("Duplicate entry"))
            ? Json{{"success", false}, {"message", "Email already exists"}}
            : Json{{"success", false}, {"message", "Unexpected server error"}};
    }
    if (text.isEmpty()) {
        if (reply.status == 200 || reply.status == 201)
            return Json{{"success", true}, {"message", "Operation successful"}, {"data", Json::object()}};
        return Json{{"success", false}, {"message", "Empty response from server"}};
    }
    const Json parsed = Json::parse(JsonText::toStd(text), nullptr, false);
    if (parsed.is_discarded()) {
        if (text.contains(QLatin1String("Duplicate entry")))
            return Json{{"success", false}, {"message", "Email already exists"}};
        return Json{{"success", false}, {"message", "Unexpected server error"}};
    }
    return normalizeApiResponse(parsed, reply.status);
}

QCoro::Task<Json> AuthNetworkApiService::postMultipartResponse(Json fields, std::optional<QString> imagePath)
{
    MultipartForm form;
    addTextParts(form, fields);
    if (imagePath)
        form.addFile(QStringLiteral("profile_image"), imagePath->section(QLatin1Char('/'), -1), "image/jpeg", *imagePath);
    try {
        const HttpReply reply = co_await HttpTransport::sendMultipart(
            HttpTransport::requestUrl(AuthEndpoints::registerUrl()), _getHeaders(), form.take(), std::nullopt);
        co_return returnResponse(reply);
    } catch (const FetchDataException &) {
        co_return noInternet();
    }
}
