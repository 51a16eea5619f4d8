#include "endpoints/url_builder.h"

#include "data/app_exception.h"
#include "endpoints/app_url.h"
#include "endpoints/search_term.h"

namespace {

QString joinPath(QString url, const QString &relativePath)
{
    for (const QString &segment : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (UrlBuilder::isDotSegment(segment))
            continue;
        url += QLatin1Char('/') + UrlBuilder::encodeSegment(segment);
    }
    return url;
}

} // namespace

QString UrlBuilder::encodeSegment(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

bool UrlBuilder::isDotSegment(const QString &segment)
{
    return segment == QLatin1String(".") || segment == QLatin1String("..");
}

QString UrlBuilder::encodeQueryValue(const QString &value, Spaces spaces)
{
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    if (spaces == Spaces::Plus)
        encoded.replace(QStringLiteral("%20"), QStringLiteral("+"));
    return encoded;
}

QString UrlBuilder::withQuery(const QString &url, const Query &query, Spaces spaces)
{
    if (query.isEmpty())
        return url;
    QString result = url;
    QChar separator = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    for (const auto &[key, value] : query) {
        result += separator + encodeQueryValue(key) + QLatin1Char('=') + encodeQueryValue(value, spaces);
        separator = QLatin1Char('&');
    }
    return result;
}

QString UrlBuilder::api(const QStringList &segments, const Query &query, Spaces spaces)
{
    QString url = AppUrl::api();
    for (const QString &segment : segments) {
        // Percent-encoding cannot keep these: URL parsing decodes "%2E" back to a dot and
        // then drops the segment, moving the request to another route.
        if (isDotSegment(segment))
            throw FormatError(QStringLiteral("Invalid URL path segment: ") + segment);
        url += QLatin1Char('/') + encodeSegment(segment);
    }
    return withQuery(url, query, spaces);
}

QString UrlBuilder::resource(const QString &relativePath)
{
    return joinPath(AppUrl::resources(), relativePath);
}

QString UrlBuilder::apiPath(const QString &relativePath)
{
    return joinPath(AppUrl::api(), relativePath);
}

bool UrlBuilder::isBackendUrl(const QUrl &url)
{
    const QUrl origin(AppUrl::base());
    return url.isValid() && url.scheme() == origin.scheme()
        && url.host().compare(origin.host(), Qt::CaseInsensitive) == 0
        && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
        == origin.port(origin.scheme() == QLatin1String("https") ? 443 : 80);
}

void UrlBuilder::appendSearch(Query &query, const QString &term)
{
    if (!term.isEmpty())
        query.append({QStringLiteral("search"), SearchTerm::capped(term)});
}
