#pragma once

#include <QString>
#include <QUrl>

// The backend origin {base} and the URL roots built from it.
class AppUrl
{
public:
    // The origin, without a trailing slash (a build setting).
    [[nodiscard]] static QString base();
    // {base}/api
    [[nodiscard]] static QString api();
    // {base}/api/res
    [[nodiscard]] static QString resources();

    // True for an https origin, or an http one whose host is a loopback address.
    [[nodiscard]] static bool isAcceptableOrigin(const QString &origin);
    // True when a request may be sent to this URL: https, or http to a loopback host.
    [[nodiscard]] static bool isSecureOrLoopback(const QUrl &url);

    // Tests point the library at their own loopback server. An empty text restores the
    // build setting. Refuses (returns false) an origin that isAcceptableOrigin rejects.
    static bool setBaseForTesting(const QString &origin);
};
