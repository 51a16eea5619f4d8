#include "screens/browsing/browsing_urls.h"

#include "endpoints/url_builder.h"

#include <QUrl>

QString BrowsingUrls::resource(const QString &path)
{
    return path.isEmpty() ? QString() : UrlBuilder::resource(path);
}

QString BrowsingUrls::sessionResource(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QStringLiteral("image://session/") + QString::fromLatin1(QUrl::toPercentEncoding(resource(path)));
}
