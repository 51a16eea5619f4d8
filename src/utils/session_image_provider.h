#pragma once

#include <QQuickAsyncImageProvider>

// Loads backend pictures that need the session ("image://session/<encoded URL>"): the
// session cookie and CSRF token are sent only when the URL lies under the backend origin;
// any other URL is fetched without them.
class SessionImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr auto kId = "session";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The picture URL that an image id names (the id is the percent-encoded URL).
    [[nodiscard]] static QUrl urlFromId(const QString &id);
};
