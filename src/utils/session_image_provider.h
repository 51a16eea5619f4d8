#pragma once

#include <QLoggingCategory>
#include <QQuickAsyncImageProvider>

// Off by default; its debug lines say when and at what size a picture was decoded.
Q_DECLARE_LOGGING_CATEGORY(lcSessionImages)

// Loads backend pictures that need the session ("image://session/<encoded URL>"): the
// session cookie and CSRF token are sent only when the URL lies under the backend origin;
// any other URL is fetched without them. The bytes are fetched on the interface thread and
// decoded on the engine's image loader thread, at the size the picture is shown. A picture
// whose engine goes before it is done (its loader thread ends) is dropped, fetch and all.
class SessionImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr auto kId = "session";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The picture URL that an image id names (the id is the percent-encoded URL).
    [[nodiscard]] static QUrl urlFromId(const QString &id);
};
