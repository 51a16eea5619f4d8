#pragma once

#include "data/json.h"
#include "data/network/base_api_services.h"
#include "data/network/http_transport.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The client of login and registration: JSON headers only, never a session.
class AuthNetworkApiService : public BaseApiServices
{
public:
    // Posts the credentials and, on success, stores the session the answer starts.
    // An answer without a session, or whose session cannot be stored, is a failure
    // map and leaves the stores clean. No network gives "No Internet Connection".
    [[nodiscard]] QCoro::Task<Json> login(Json credentials);
    // Registers an account: the fields as text parts in order, then the photo.
    [[nodiscard]] QCoro::Task<Json> postMultipartResponse(Json fields, std::optional<QString> imagePath);
    // The response map of a registration answer.
    [[nodiscard]] static Json returnResponse(const HttpReply &reply);

    // The value of the OVIK_SESSION cookie in a Set-Cookie header (several cookies
    // joined by commas or line breaks), or nothing.
    [[nodiscard]] static std::optional<QString> sessionFromSetCookie(const QByteArray &header);

private:
    [[nodiscard]] static HeaderList _getHeaders();
};
