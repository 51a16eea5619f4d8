#include "data/network/network_api_service.h"

#include "data/app_exception.h"
#include "data/file_names.h"
#include "data/network/api_reply.h"
#include "data/network/multipart_form.h"
#include "data/storage/session_store.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"

#include <QHash>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcApi, "ovik.api", QtInfoMsg)

namespace {

QCoro::Task<HeaderList> sessionHeaders()
{
    HeaderList headers;
    const SessionStore::Secrets secrets = co_await SessionStore::readSecrets();
    if (!secrets.session.isEmpty())
        headers.append({"Cookie", QByteArray(SessionStore::kCookieName) + "=" + secrets.session.toUtf8()});
    if (!secrets.csrfToken.isEmpty())
        headers.append({"X-CSRF-Token", secrets.csrfToken.toUtf8()});
    co_return headers;
}

using FileNames::extensionOf;
using FileNames::lastSegment;

} // namespace

QCoro::Task<HeaderList> getAuthHeaders(QUrl url)
{
    if (!UrlBuilder::isBackendUrl(url))
        co_return HeaderList{};
    co_return co_await sessionHeaders();
}

void addTextParts(MultipartForm &form, const Json &fields)
{
    if (!fields.is_object())
        return;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        form.addText(JsonText::fromStd(it.key()), JsonText::toText(it.value()));
}

QCoro::Task<HeaderList> NetworkApiService::requestHeaders(QUrl target)
{
    HeaderList headers{{"content-type", "application/json"}, {"accept", "application/json"}};
    headers.append(co_await getAuthHeaders(std::move(target)));
    co_return headers;
}

QByteArray NetworkApiService::_getMimeType(const QString &extension)
{
    static const QHash<QString, QByteArray> types{
        {QStringLiteral("mp3"), "audio/mpeg"},
        {QStringLiteral("wav"), "audio/wav"},
        {QStringLiteral("aac"), "audio/aac"},
        {QStringLiteral("ogg"), "audio/ogg"},
        {QStringLiteral("flac"), "audio/flac"},
        {QStringLiteral("m4a"), "audio/mp4"},
        {QStringLiteral("mp4"), "video/mp4"},
        {QStringLiteral("mov"), "video/quicktime"},
        {QStringLiteral("avi"), "video/x-msvideo"},
        {QStringLiteral("mkv"), "video/x-matroska"},
        {QStringLiteral("wmv"), "video/x-ms-wmv"},
        {QStringLiteral("flv"), "video/x-flv"},
        {QStringLiteral("pdf"), "application/pdf"},
        {QStringLiteral("doc"), "application/msword"},
        {QStringLiteral("docx"), "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {QStringLiteral("txt"), "text/plain"},
        {QStringLiteral("rtf"), "application/rtf"},
        {QStringLiteral("odt"), "application/vnd.oasis.opendocument.text"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("zip"), "application/zip"},
        {QStringLiteral("rar"), "application/x-rar-compressed"},
        {QStringLiteral("7z"), "application/x-7z-compressed"},
        {QStringLiteral("xls"), "application/vnd.ms-excel"},
        {QStringLiteral("xlsx"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {QStringLiteral("ppt"), "application/vnd.ms-powerpoint"},
        {QStringLiteral("pptx"), "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {QStringLiteral("csv"), "text/csv"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("xml"), "application/xml"},
        {QStringLiteral("html"), "text/html"},
    };
    return types.value(extension.toLower(), "application/octet-stream");
}

QCoro::Task<Json> NetworkApiService::sendJson(QByteArray verb, QString url, std::optional<Json> body,
                                              HttpTransport::Deadline deadline)
{
    const QUrl target = HttpTransport::requestUrl(url);
    // Taken before the first wait: the client may be gone after it.
    const bool read = verb == "GET";
    const QPointer<QObject> reads(read ? &m_reads : nullptr);
    HeaderList headers = co_await requestHeaders(target);
    if (read && !reads)
        throw HttpTransport::cancelled();
    QByteArray bytes;
    if (body)
        bytes = QByteArray::fromStdString(body->dump());
    const HttpReply reply = co_await HttpTransport::send(verb, target, std::move(headers), bytes, deadline,
                                                         ApiReply::kMaxJsonBytes, reads.data());
    qCDebug(lcApi) << verb << target.path() << "->" << reply.status;
    co_return ApiReply::responseMap(reply);
}

QCoro::Task<Json> NetworkApiService::getApiResponse(QString url)
{
    co_return co_await sendJson("GET", url, std::nullopt, Timings::current().request);
}

QCoro::Task<Json> NetworkApiService::getPostApiResponse(QString url, Json body)
{
    co_return co_await sendJson("POST", url, std::move(body), Timings::current().request);
}

QCoro::Task<Json> NetworkApiService::getPutResponse(QString url, Json body)
{
    co_return co_await sendJson("PUT", url, std::move(body), Timings::current().request);
}

QCoro::Task<Json> NetworkApiService::getDeleteApiResponse(QString url)
{
    co_return co_await sendJson("DELETE", url, std::nullopt, std::nullopt);
}

QCoro::Task<Json> NetworkApiService::postAwaitingAnswer(QString url, Json body)
{
    co_return co_await sendJson("POST", url, std::move(body), std::nullopt);
}

QCoro::Task<Json> NetworkApiService::sendForm(QString url, std::unique_ptr<QHttpMultiPart> form)
{
    const QUrl target = HttpTransport::requestUrl(url);
    HeaderList headers = co_await requestHeaders(target);
    const HttpReply reply = co_await HttpTransport::sendMultipart(target, std::move(headers), std::move(form), std::nullopt,
                                                                  ApiReply::kMaxJsonBytes);
    qCDebug(lcApi) << "POST multipart" << target.path() << "->" << reply.status;
    co_return ApiReply::responseMap(reply);
}

QCoro::Task<Json> NetworkApiService::postFileMultipart(QString url, Json fields, std::optional<QString> iconPath,
                                                       std::optional<QString> fileName,
                                                       std::optional<QString> filePath)
{
    MultipartForm form;
    try {
        addTextParts(form, fields);
        if (filePath) {
            const QString extension = extensionOf(fileName ? *fileName : *filePath);
            form.addFile(QStringLiteral("file"), fileName ? *fileName : lastSegment(*filePath), _getMimeType(extension),
                         *filePath);
        }
        if (iconPath)
            form.addFile(QStringLiteral("icon"), lastSegment(*iconPath), "image/jpeg", *iconPath);
    } catch (const std::exception &error) {
        qCWarning(lcApi) << "file upload could not be prepared:" << errorText(error);
        throw;
    }
    co_return co_await sendForm(url, form.take());
}

std::unique_ptr<QHttpMultiPart> registrationForm(const Json &fields, const std::optional<QString> &imagePath)
{
    MultipartForm form;
    addTextParts(form, fields);
    if (imagePath)
        form.addFile(QStringLiteral("profile_image"), lastSegment(*imagePath), "image/jpeg", *imagePath);
    return form.take();
}

QCoro::Task<Json> NetworkApiService::postMultipartResponse(Json fields, std::optional<QString> imagePath)
{
    co_return co_await sendForm(AuthEndpoints::registerUrl(), registrationForm(fields, imagePath));
}

QCoro::Task<Json> NetworkApiService::postMultipartNoticeFiles(QString url, Json fields,
                                                              std::optional<QList<PickedFile>> files)
{
    MultipartForm form;
    addTextParts(form, fields);
    if (files) {
        for (const PickedFile &file : *files)
            form.addFile(QStringLiteral("attachment[]"), file.name, _getMimeType(extensionOf(file.name)), file.path);
    }
    co_return co_await sendForm(url, form.take());
}
