#include "endpoints/app_url.h"

#include "build_config.h"

#include <QHostAddress>

namespace {

QString &testOrigin()
{
    static QString origin;
    return origin;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString AppUrl::base()
{
    static const QString built = QStringLiteral(OVIK_BACKEND_ORIGIN);
    return testOrigin().isEmpty() ? built : testOrigin();
}

QString AppUrl::api()
{
    return base() + QStringLiteral("/api");
}

QString AppUrl::resources()
{
    return base() + QStringLiteral("/api/res");
}

bool AppUrl::isAcceptableOrigin(const QString &origin)
{
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || origin.endsWith(QLatin1Char('/'))
        || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    return isSecureOrLoopback(url);
}

bool AppUrl::isSecureOrLoopback(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

bool AppUrl::setBaseForTesting(const QString &origin)
{
    if (!origin.isEmpty() && !isAcceptableOrigin(origin))
        return false;
    testOrigin() = origin;
    return true;
}
