#include "utils/session_image_provider.h"

#include "data/network/http_transport.h"
#include "data/network/network_api_service.h"
#include "data/timings.h"
#include "endpoints/app_url.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickTextureFactory>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroTask>

Q_LOGGING_CATEGORY(lcSessionImages, "ovik.images.session", QtWarningMsg)

namespace {

// Pictures are small; anything larger is refused rather than decoded.
constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;

class SessionImageResponse : public QQuickImageResponse
{
public:
    // Made on the engine's image loader thread, which has no business with our network
    // manager or the keyring: the response moves to the application's thread and starts
    // there once that thread's loop takes it up.
    SessionImageResponse(QUrl url, QSize requestedSize)
        : m_loaderThread(QThread::currentThread())
        , m_fromLoaderThread(QThread::currentThread() != QCoreApplication::instance()->thread())
    {
        moveToThread(QCoreApplication::instance()->thread());
        QMetaObject::invokeMethod(
            this, [this, url = std::move(url), requestedSize] { start(url, requestedSize); }, Qt::QueuedConnection);
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override { return m_error; }

    // Called from the loader thread; the reply belongs to the application's thread.
    void cancel() override
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_reply)
                    m_reply->abort();
            },
            Qt::QueuedConnection);
    }

private:
    // The engine deletes a response once it has finished, from its loader thread. When that
    // thread ends first (its engine went, with the window), nobody would: the response then
    // drops its work and deletes itself.
    [[nodiscard]] bool loaderThreadEnded() const
    {
        return m_fromLoaderThread && (!m_loaderThread || !m_loaderThread->isRunning());
    }

    void start(const QUrl &url, QSize requestedSize)
    {
        if (loaderThreadEnded()) {
            abandon();
            return;
        }
        if (m_fromLoaderThread)
            QObject::connect(m_loaderThread, &QThread::finished, this, &SessionImageResponse::abandon);
        load(url, requestedSize);
    }

    // Runs on this response's own thread (the loader thread's end comes in queued while the
    // picture is fetched, at once while it is decoded there).
    void abandon()
    {
        m_abandoned = true;
        if (m_reply)
            m_reply->abort();
        deleteLater();
    }

    QCoro::Task<> load(QUrl url, QSize requestedSize)
    {
        QPointer<SessionImageResponse> self(this);
        if (!url.isValid() || !AppUrl::isSecureOrLoopback(url)) {
            finishWith(QStringLiteral("Refusing to load ") + url.toDisplayString());
            co_return;
        }
        QNetworkRequest request(url);
        const HeaderList headers = co_await getAuthHeaders(url);
        if (!self || m_abandoned)
            co_return;
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        // Pictures have connections of their own, and a deadline: a list of slow icons
        // neither holds up the backend calls nor holds its connections for ever.
        m_reply = HttpTransport::pictureManager().get(request);
        QNetworkReply *reply = m_reply;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > kMaxPictureBytes)
                reply->abort();
        });
        QTimer::singleShot(Timings::current().picture, reply, &QNetworkReply::abort);
        const HttpTransport::Wait how = co_await HttpTransport::untilFinished(reply);
        if (how == HttpTransport::Wait::gone) {
            // Its manager took it (the application ends): nothing is left to read or delete.
            if (self)
                finishWith(HttpTransport::cancelled().text());
            co_return;
        }
        reply->deleteLater();
        if (!self || m_abandoned)
            co_return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            finishWith(reply->errorString());
            co_return;
        }
        decodeOffTheInterface(reply->readAll(), requestedSize);
    }

    // Decoding a large picture takes long, so it is done on the engine's image loader thread,
    // which made this response and runs its own event loop for such work; the interface
    // thread only fetched the bytes. A response made on the interface thread decodes there.
    // Where the loader thread has already ended, there is no one left to show the picture to.
    void decodeOffTheInterface(QByteArray bytes, QSize requestedSize)
    {
        if (loaderThreadEnded()) {
            abandon();
            return;
        }
        if (!m_fromLoaderThread) {
            decode(bytes, requestedSize);
            return;
        }
        // The reply has finished and belongs to this thread; nothing on the other needs it.
        m_reply = nullptr;
        moveToThread(m_loaderThread);
        QMetaObject::invokeMethod(
            this, [this, bytes = std::move(bytes), requestedSize] { decode(bytes, requestedSize); }, Qt::QueuedConnection);
    }

    // The picture at the size it is shown: scaled while it is read, to cover the requested
    // size, never above its own size.
    void decode(const QByteArray &bytes, QSize requestedSize)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        if (requestedSize.isValid() && !requestedSize.isEmpty() && reader.size().isValid()) {
            QSize scaled = reader.size();
            scaled.scale(requestedSize, Qt::KeepAspectRatioByExpanding);
            if (scaled.width() < reader.size().width())
                reader.setScaledSize(scaled);
        }
        m_image = reader.read();
        qCDebug(lcSessionImages) << "Decoded a picture of" << m_image.size();
        finishWith(m_image.isNull() ? QStringLiteral("Not a picture: ") + reader.errorString() : QString());
    }

    void finishWith(QString error)
    {
        m_error = std::move(error);
        // Queued: the engine connects to the response only after it has been handed over.
        QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
    }

    QPointer<QThread> m_loaderThread;
    const bool m_fromLoaderThread;
    bool m_abandoned = false;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    QString m_error;
};

} // namespace

QUrl SessionImageProvider::urlFromId(const QString &id)
{
    return QUrl(QUrl::fromPercentEncoding(id.toUtf8()), QUrl::StrictMode);
}

QQuickImageResponse *SessionImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    return new SessionImageResponse(urlFromId(id), requestedSize);
}
