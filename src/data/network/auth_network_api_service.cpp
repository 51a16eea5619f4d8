/*
 * Sends the login and registration requests and turns their answers into maps. A login goes in a
 * fixed order: normalise the answer, stop unless it is a success, find the session cookie, then
 * build the user, so a user and a session are returned only when every step passed. A registration
 * goes out as a multipart form and is read by returnResponse. In both, a FetchDataException
 * becomes the "No Internet Connection" map, and other exceptions from sending reach the caller.
 */
#include "data/network/auth_network_api_service.h"

#include "data/app_exception.h"
#include "data/network/api_reply.h"
#include "data/network/network_api_service.h"
#include "data/response_normalizer.h"
#include "data/storage/session_store.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"

#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcAuthApi, "ovik.auth.api", QtInfoMsg)

namespace {

Json noInternet()
{
    return Json{{"success", false}, {"message", "No Internet Connection"}};
}

// For the registration form sendMultipart drops the content-type again, as the form brings its own
// with the boundary.
HeaderList jsonHeaders()
{
    return {{"accept", "application/json"}, {"content-type", "application/json"}};
}

} // namespace

Json AuthNetworkApiService::loginFailed(const char *reason)
{
    return Json{{"success", false}, {"message", std::string("Login failed: ") + reason}};
}

std::optional<QString> AuthNetworkApiService::sessionFromSetCookie(const QByteArray &header)
{
    // HttpReply::header joins repeated headers with a line break, hence \r\n. A comma inside an
    // Expires value splits too, but the rest of that value has no '=' before its ';' and is
    // skipped.
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]"));
    const QString cookieName = QString::fromLatin1(SessionStore::kCookieName);
    const QStringList pieces = QString::fromLatin1(header).split(separators, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString pair = piece.section(QLatin1Char(';'), 0, 0);
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0 || pair.left(eq).trimmed() != cookieName)
            continue;
        const QString value = pair.mid(eq + 1).trimmed();
        // The first cookie of that name decides: an empty value ends the search with no session,
        // even if a later piece has one.
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

QCoro::Task<LoginAnswer> AuthNetworkApiService::login(Json credentials)
{
    HttpReply reply;
    try {
        reply = co_await HttpTransport::send("POST", HttpTransport::requestUrl(AuthEndpoints::login()), jsonHeaders(),
                                             QByteArray::fromStdString(credentials.dump()), Timings::current().login,
                                             ApiReply::kMaxJsonBytes);
    } catch (const FetchDataException &) {
        co_return LoginAnswer{noInternet(), std::nullopt, {}};
    }

    LoginAnswer answer;
    answer.map = normalizeApiResponse(ApiReply::parseBody(reply).value_or(Json::object()), reply.status);
    if (!isSuccess(answer.map))
        co_return answer;

    const std::optional<QString> session = sessionFromSetCookie(reply.header("set-cookie"));
    if (!session) {
        qCWarning(lcAuthApi) << "login answer carried no session cookie";
        answer.map = loginFailed("the server did not start a session.");
        co_return answer;
    }
    // The user is read once, here, before anyone stores anything.
    const auto data = answer.map.find("data");
    // The user comes from data when present, else from the whole map. If fromJson throws, no
    // answer is returned, so the session is not handed over without its user.
    answer.user = UserModel::fromJson(data != answer.map.end() && !data->is_null() ? *data : answer.map);
    answer.session = *session;
    co_return answer;
}

Json AuthNetworkApiService::returnResponse(const HttpReply &reply)
{
    // A registration that fails inside the backend may answer with its database's text.
    const bool duplicate = QString::fromLatin1(reply.body).contains(QLatin1String("Duplicate entry"));
    // Either map is used only when the body does not decode or parse. A JSON body is normalised
    // even if it contains "Duplicate entry", and an empty one goes by its status.
    return ApiReply::responseMap(reply, duplicate ? Json{{"success", false}, {"message", "Email already exists"}}
                                                  : Json{{"success", false}, {"message", "Unexpected server error"}});
}

QCoro::Task<Json> AuthNetworkApiService::postMultipartResponse(Json fields, std::optional<QString> imagePath)
{
    std::unique_ptr<QHttpMultiPart> form = registrationForm(fields, imagePath);
    try {
        const HttpReply reply =
            co_await HttpTransport::sendMultipart(HttpTransport::requestUrl(AuthEndpoints::registerUrl()), jsonHeaders(),
                                                  std::move(form), Timings::current().login, ApiReply::kMaxJsonBytes);
        co_return returnResponse(reply);
    } catch (const FetchDataException &) {
        co_return noInternet();
    }
}
