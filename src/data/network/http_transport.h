#pragma once

#include "data/app_exception.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <QNetworkAccessManager>

class QHttpMultiPart;

// A manager whose cookie jar stores nothing, whose redirects stay within the same or a
// safer scheme, and which sends nothing over plain http to a host other than loopback (such
// a request fails at once): the rule of the backend client, for what QML fetches too.
class GuardedNetworkManager : public QNetworkAccessManager
{
public:
    explicit GuardedNetworkManager(QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;
};

// Request headers in the order they are sent.
using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// What came back from the server, whatever its status.
struct HttpReply
{
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // The value of a header, several headers of that name joined by a line break.
    [[nodiscard]] QByteArray header(QByteArrayView name) const;
};

// The one request spine of the application: every backend call is built and read here.
// Replies are judged by their HTTP status; socket-level failures become
// FetchDataException, a missed deadline TimeoutError (the request is aborted), anything
// else HttpClientError.
class HttpTransport
{
public:
    using Deadline = std::optional<std::chrono::milliseconds>;
    // The most bytes a reply body may have; past it the request is aborted with FormatError.
    // Nothing reads a body of any size (callers that stream to disk read it themselves).
    using BodyLimit = std::optional<qint64>;
    // How a wait for a reply ended: it finished, its deadline passed, or it was destroyed
    // unfinished (its manager went, at the application's end).
    enum class Wait { finished, timedOut, gone };

    // The manager of this application: its cookie jar stores nothing (our session
    // travels in headers we set ourselves) and redirects are never followed.
    [[nodiscard]] static QNetworkAccessManager &manager();
    // The same for pictures fetched with the session, on connections of their own: slow
    // pictures never hold up a backend call.
    [[nodiscard]] static QNetworkAccessManager &pictureManager();

    // With `abortWith`, the request is aborted when that object is destroyed: its answer
    // has nobody left to take it.
    [[nodiscard]] static QCoro::Task<HttpReply> send(QByteArray verb, QUrl url, HeaderList headers, QByteArray body,
                                                     Deadline deadline, BodyLimit limit = std::nullopt,
                                                     QObject *abortWith = nullptr);
    // Takes ownership of the form; it is parented to its reply while that runs.
    [[nodiscard]] static QCoro::Task<HttpReply> sendMultipart(QUrl url, HeaderList headers,
                                                              std::unique_ptr<QHttpMultiPart> form, Deadline deadline,
                                                              BodyLimit limit = std::nullopt);

    // Waits until the reply finishes, is destroyed or, with a deadline, until that passes.
    // A wait on its finished signal alone would never end for a reply destroyed first: its
    // coroutine, and every coroutine waiting on that one, would stay allocated for good.
    [[nodiscard]] static QCoro::Task<Wait> untilFinished(QNetworkReply *reply, Deadline deadline = std::nullopt);

    // The failure of a request dropped unanswered: aborted, or taken with its manager.
    [[nodiscard]] static HttpClientError cancelled();

    // Parses a request URL, refusing what is malformed (FormatError) and plain http to a
    // host other than loopback (HttpClientError): session headers never travel in clear.
    [[nodiscard]] static QUrl requestUrl(const QString &text);

private:
    static QCoro::Task<HttpReply> finish(QNetworkReply *reply, Deadline deadline, BodyLimit limit,
                                         QObject *abortWith = nullptr);
};
