#include "data/network/http_transport.h"

#include "data/app_exception.h"
#include "data/signal_wait.h"
#include "endpoints/app_url.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

Q_LOGGING_CATEGORY(lcHttp, "ovik.http", QtInfoMsg)

namespace {

// Keeps no cookies: Qt's default jar would store Set-Cookie and then override the
// Cookie header that carries our session.
class NullCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

bool isSocketLevel(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// The answer to a request that is never sent: it fails at once, as an unreachable host would.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(QNetworkReply::ProtocolUnknownError,
                 QStringLiteral("Refusing an insecure connection to ") + request.url().host());
        setFinished(true);
        // Queued: whoever asked connects to the reply only once it has it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

QNetworkRequest buildRequest(const QUrl &url, const HeaderList &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

} // namespace

QByteArray HttpReply::header(QByteArrayView name) const
{
    QByteArray joined;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!joined.isEmpty())
            joined += '\n';
        joined += value;
    }
    return joined;
}

GuardedNetworkManager::GuardedNetworkManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
    setCookieJar(new NullCookieJar(this));
    setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QNetworkReply *GuardedNetworkManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                    QIODevice *outgoingData)
{
    const QString scheme = request.url().scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (web && !AppUrl::isSecureOrLoopback(request.url())) {
        qCDebug(lcHttp) << "refused a request over plain http to another host";
        return new RefusedReply(operation, request, this);
    }
    return QNetworkAccessManager::createRequest(operation, request, outgoingData);
}

QNetworkAccessManager &HttpTransport::manager()
{
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new GuardedNetworkManager(QCoreApplication::instance());
        instance->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        instance->setAutoDeleteReplies(false);
    }
    return *instance;
}

QNetworkAccessManager &HttpTransport::pictureManager()
{
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new GuardedNetworkManager(QCoreApplication::instance());
        // Session pictures carry the session: a redirect is never followed with it.
        instance->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *instance;
}

HttpClientError HttpTransport::cancelled()
{
    return HttpClientError(QStringLiteral("The request was cancelled"));
}

QUrl HttpTransport::requestUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw FormatError(QStringLiteral("Invalid URL: ") + text);
    if (!AppUrl::isSecureOrLoopback(url))
        throw HttpClientError(QStringLiteral("Refusing an insecure connection to ") + url.host());
    return url;
}

QCoro::Task<HttpTransport::Wait> HttpTransport::untilFinished(QNetworkReply *reply, Deadline deadline)
{
    if (reply->isFinished())
        co_return Wait::finished;
    // Queued, as the coroutine never runs inside the reply's own emission. The outcome is named
    // before the switch: gcc 12 resumes a co_await in a switch's condition through a bad handle.
    const SignalWaitEnd end = co_await SignalWait(reply, &QNetworkReply::finished, Qt::QueuedConnection, deadline);
    switch (end) {
    case SignalWaitEnd::signalled:
        co_return Wait::finished;
    case SignalWaitEnd::timedOut:
        co_return Wait::timedOut;
    case SignalWaitEnd::senderGone:
        break;
    }
    co_return Wait::gone;
}

QCoro::Task<HttpReply> HttpTransport::send(QByteArray verb, QUrl url, HeaderList headers, QByteArray body,
                                           Deadline deadline, BodyLimit limit, QObject *abortWith)
{
    const QNetworkRequest request = buildRequest(url, headers);
    QNetworkAccessManager &nam = manager();
    QNetworkReply *reply = nullptr;
    if (verb == "GET")
        reply = nam.get(request);
    else if (verb == "POST")
        reply = nam.post(request, body);
    else if (verb == "PUT")
        reply = nam.put(request, body);
    else if (verb == "DELETE")
        reply = nam.deleteResource(request);
    else
        reply = nam.sendCustomRequest(request, verb, body);
    co_return co_await finish(reply, deadline, limit, abortWith);
}

QCoro::Task<HttpReply> HttpTransport::sendMultipart(QUrl url, HeaderList headers, std::unique_ptr<QHttpMultiPart> form,
                                                    Deadline deadline, BodyLimit limit)
{
    // The form supplies its own multipart content type with the boundary.
    headers.removeIf([](const auto &header) { return header.first.compare("content-type", Qt::CaseInsensitive) == 0; });
    QNetworkReply *reply = manager().post(buildRequest(url, headers), form.get());
    form.release()->setParent(reply);
    co_return co_await finish(reply, deadline, limit);
}

QCoro::Task<HttpReply> HttpTransport::finish(QNetworkReply *reply, Deadline deadline, BodyLimit limit,
                                             QObject *abortWith)
{
    if (abortWith)
        QObject::connect(abortWith, &QObject::destroyed, reply, &QNetworkReply::abort);
    // A body past the limit is not read further: the reply is aborted as it grows.
    constexpr const char *tooLarge = "_ovik_too_large";
    if (limit) {
        const qint64 most = *limit;
        const auto check = [reply, most] {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if ((announced > most || reply->bytesAvailable() > most) && !reply->property(tooLarge).toBool()) {
                reply->setProperty(tooLarge, true);
                reply->abort();
            }
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, check);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, check);
    }
    if (!reply->isFinished()) {
        const Wait how = co_await untilFinished(reply, deadline);
        // Its manager took it: there is no reply left to read, nor to delete.
        if (how == Wait::gone)
            throw cancelled();
        if (how == Wait::timedOut) {
            // Cancelled, not left running: an upload past its deadline must not still be
            // stored, to be duplicated by the user's retry.
            reply->abort();
            reply->deleteLater();
            const auto seconds = double(deadline->count()) / 1000.0;
            throw TimeoutError(QStringLiteral("The request timed out after %1 seconds").arg(seconds));
        }
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });

    if (reply->property(tooLarge).toBool())
        throw FormatError(QStringLiteral("The server's answer is larger than %1 MB").arg(*limit / (1024 * 1024)));
    const QNetworkReply::NetworkError error = reply->error();
    // Aborted as its owner went (see send).
    if (error == QNetworkReply::OperationCanceledError)
        throw cancelled();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isSocketLevel(error)) {
        qCDebug(lcHttp) << "socket-level failure" << error;
        throw FetchDataException(QStringLiteral("No internet Connection"));
    }
    if (!status.isValid()) {
        if (error == QNetworkReply::SslHandshakeFailedError)
            throw HttpClientError(QStringLiteral("Secure connection failed: ") + reply->errorString());
        throw HttpClientError(reply->errorString());
    }
    // Qt reports a body it could not read (a compressed body that fails to expand, or one
    // that would expand past its safety limit) as an error beside a 2xx or 3xx status; the
    // empty body left behind must not pass for the answer.
    if (error != QNetworkReply::NoError && status.toInt() < 400) {
        QString why = reply->errorString();
        while (why.endsWith(u':') || why.endsWith(u' '))
            why.chop(1);
        throw FormatError(QStringLiteral("The server's answer could not be read: ") + why);
    }
    HttpReply result;
    result.status = status.toInt();
    result.headers = reply->rawHeaderPairs();
    result.body = reply->readAll();
    co_return result;
}
