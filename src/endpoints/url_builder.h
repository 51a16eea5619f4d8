#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

// Builds backend URLs from parts. Every path segment and query value is percent-encoded, so
// a value from the backend or the user (a file name with a space, a search with '#') can
// never change the shape of the URL.
class UrlBuilder
{
public:
    using Query = QList<std::pair<QString, QString>>;

    enum class Spaces { Percent, Plus };

    // {base}/api/<segment>/<segment>...?<query>. A segment "." or ".." (an id from the
    // backend, say) would take the URL to another route: it throws FormatError.
    [[nodiscard]] static QString api(const QStringList &segments, const Query &query = {},
                                     Spaces spaces = Spaces::Percent);
    // {base}/api/res/<path>, for a backend path such as "uploads/Listening 1 (A).mp3": split at
    // '/', each segment encoded; empty, "." and ".." segments are dropped.
    [[nodiscard]] static QString resource(const QString &relativePath);
    // {base}/api/<path>, for a download path that the backend gives relative to /api.
    [[nodiscard]] static QString apiPath(const QString &relativePath);
    // A URL with the query appended (after any it already has).
    [[nodiscard]] static QString withQuery(const QString &url, const Query &query, Spaces spaces = Spaces::Percent);

    // Appends the typed search term, cut to SearchTerm::MaxChars, unless it is empty.
    static void appendSearch(Query &query, const QString &term);

    // One path segment or query value, percent-encoded.
    [[nodiscard]] static QString encodeSegment(const QString &segment);
    [[nodiscard]] static QString encodeQueryValue(const QString &value, Spaces spaces = Spaces::Percent);
    // "." or "..": the segments that URL parsing removes from a path, encoded or not.
    [[nodiscard]] static bool isDotSegment(const QString &segment);

    // True when the URL lies under the backend origin (same scheme, host and port): only such
    // URLs may carry the session headers.
    [[nodiscard]] static bool isBackendUrl(const QUrl &url);
};
