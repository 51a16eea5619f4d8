#pragma once

#include "data/json.h"
#include "data/network/base_api_services.h"
#include "data/network/http_transport.h"
#include "data/network/picked_file.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The backend client for every call made with a session. Each call completes with a
// response map (see normalizeApiResponse) or throws: FetchDataException when the network
// cannot be reached, TimeoutError, FormatError or HttpClientError otherwise. The session
// headers are read from the credential store anew for each request, and go only to URLs
// under the backend origin. A GET still on its way when the client goes (with the view model
// that holds it) is aborted, or never sent when it was still reading the session: nobody is
// left to take its answer. Changes run on to their answer, which the backend gives whether or
// not anybody still waits for it.
class NetworkApiService : public BaseApiServices
{
public:
    // GET, POST and PUT give up after Timings::current().request; DELETE waits.
    [[nodiscard]] QCoro::Task<Json> getApiResponse(QString url);
    [[nodiscard]] QCoro::Task<Json> getPostApiResponse(QString url, Json body);
    [[nodiscard]] QCoro::Task<Json> getPutResponse(QString url, Json body);
    [[nodiscard]] QCoro::Task<Json> getDeleteApiResponse(QString url);
    // A POST that waits for its answer however long it takes, for a change whose outcome
    // must not be lost to a time-out (the backend may still apply it after one).
    [[nodiscard]] QCoro::Task<Json> postAwaitingAnswer(QString url, Json body);

    // Multipart uploads, without a time-out. Text parts come first, in the order of
    // the fields, then the file parts.
    [[nodiscard]] QCoro::Task<Json> postFileMultipart(QString url, Json fields, std::optional<QString> iconPath,
                                                      std::optional<QString> fileName,
                                                      std::optional<QString> filePath);
    [[nodiscard]] QCoro::Task<Json> postMultipartResponse(Json fields, std::optional<QString> imagePath);
    [[nodiscard]] QCoro::Task<Json> postMultipartNoticeFiles(QString url, Json fields,
                                                             std::optional<QList<PickedFile>> files);

    // The MIME type of a file extension; application/octet-stream when unknown.
    [[nodiscard]] static QByteArray _getMimeType(const QString &extension);

private:
    [[nodiscard]] static QCoro::Task<HeaderList> requestHeaders(QUrl target);
    [[nodiscard]] QCoro::Task<Json> sendJson(QByteArray verb, QString url, std::optional<Json> body,
                                             HttpTransport::Deadline deadline);
    [[nodiscard]] QCoro::Task<Json> sendForm(QString url, std::unique_ptr<QHttpMultiPart> form);

    // Destroyed with the client, aborting the GETs it sent.
    QObject m_reads;
};

// The session cookie and CSRF headers alone, for one request made outside the client (a
// download, a picture, the question upload): empty unless the URL lies under the backend
// origin, so a caller never hands the session to another host, and empty when no session
// is stored.
[[nodiscard]] QCoro::Task<HeaderList> getAuthHeaders(QUrl url);

// Adds every field of a JSON object to a form as a text part, each value as text.
void addTextParts(class MultipartForm &form, const Json &fields);
// The registration form: the fields as text parts in order, then the photo as "profile_image".
[[nodiscard]] std::unique_ptr<QHttpMultiPart> registrationForm(const Json &fields,
                                                               const std::optional<QString> &imagePath);
