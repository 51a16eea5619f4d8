#pragma once

#include "data/json.h"
#include "data/network/http_transport.h"
#include "model/signin/user_model.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// What a login answer gives: the response map to show, and on success the user and the
// session it started. The client stores nothing; the caller decides whether to keep them.
struct LoginAnswer
{
    Json map;
    // Both set together, only for a successful answer that started a session.
    std::optional<UserModel> user;
    QString session;
};

// The client of login and registration: JSON headers only, never a session.
class AuthNetworkApiService
{
public:
    // Posts the credentials. A success without a session cookie is a failure map; no
    // network gives "No Internet Connection". Throws FormatError when the answer is not
    // JSON or its user is malformed, TimeoutError past the login time-out.
    [[nodiscard]] QCoro::Task<LoginAnswer> login(Json credentials);
    // Registers an account: the fields as text parts in order, then the photo. Throws
    // TimeoutError past the login time-out, as the login does.
    [[nodiscard]] QCoro::Task<Json> postMultipartResponse(Json fields, std::optional<QString> imagePath);
    // The response map of a registration answer.
    [[nodiscard]] static Json returnResponse(const HttpReply &reply);

    // The value of the OVIK_SESSION cookie in a Set-Cookie header (several cookies
    // joined by commas or line breaks), or nothing.
    [[nodiscard]] static std::optional<QString> sessionFromSetCookie(const QByteArray &header);

    // The failure map of a login that could not be completed here.
    [[nodiscard]] static Json loginFailed(const char *reason);
};
