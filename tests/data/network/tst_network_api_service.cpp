/*
 * Runs NetworkApiService against a loopback HTTP server and checks both sides: what the server
 * received and what the caller got back. init() starts the server and an environment bound to its
 * origin; a test then stores secrets if it needs them, registers answers, awaits the call and
 * looks at the result, the exception or the recorded request. The early cases cover headers,
 * bodies and the shape of answers. Later ones cover time-outs, refused URLs, TLS, oversized or
 * deeply nested bodies and where the session may go. The last ones destroy a client or a manager
 * while a request is still running.
 */
#include "data/app_exception.h"
#include "data/network/http_transport.h"
#include "data/network/network_api_service.h"
#include "data/storage/memory_credential_store.h"
#include "endpoints/app_url.h"
#include "endpoints/endpoints.h"
#include "loopback_server.h"
#include "scoped_timings.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <httplib.h>

#include <thread>

using namespace std::chrono_literals;

namespace {
// Whether getAuthHeaders can be called with these arguments.
template <typename... Args>
constexpr bool authHeadersTake = requires(Args... args) { getAuthHeaders(args...); };
} // namespace

class TestNetworkApiService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sessionHeaders_data();
    void sessionHeaders();
    void authHeadersCarryOnlyTheSession();
    void cookiesFromAnswersAreNeverReplayed();
    void bodiesAreUtf8Json();
    void answers_data();
    void answers();
    void undecodableBodyReachesTheCaller();
    void sessionVerbsTimeOut_data();
    void sessionVerbsTimeOut();
    void deleteWaitsWithoutLimit();
    void refusedConnectionIsNoInternet();
    void badUrlsAreRefused_data();
    void badUrlsAreRefused();
    void untrustedCertificateIsNeverIgnored();
    void hostileBodies_data();
    void hostileBodies();
    void sessionGoesOnlyToTheBackend();
    void dotIdsNeverLeaveTheirRoute_data();
    void dotIdsNeverLeaveTheirRoute();
    void readGoesWithItsClient();
    void changeOutlivesItsClient_data();
    void changeOutlivesItsClient();
    void replyTakenWithItsManagerEndsItsWait();

private:
    // Created before the environment and released after it, because the environment is built from
    // this server's origin.
    std::unique_ptr<LoopbackServer> m_server;
    std::optional<TestEnvironment> m_env;
};

void TestNetworkApiService::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // From here on AppUrl::api() leads to the loopback server, so the tests can build their URLs
    // as the application does.
    m_env.emplace(m_server->origin());
    QVERIFY(m_env->isReady());
}

void TestNetworkApiService::cleanup()
{
    // The reverse of init(): the environment goes while the server it points to still exists.
    m_env.reset();
    m_server.reset();
}

void TestNetworkApiService::sessionHeaders_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("csrf");
    QTest::addColumn<QString>("expectedCookie");
    QTest::addColumn<QString>("expectedCsrf");
    // A null QString means "nothing stored".
    QTest::newRow("nothing stored") << QString() << QString() << QString() << QString();
    // Empty but not null, so these values really are stored. No header may be sent for them, not
    // even one with an empty value.
    QTest::newRow("empty values stored") << QStringLiteral("") << QStringLiteral("") << QString() << QString();
    // The session value itself holds an equals sign. It must follow "OVIK_SESSION=" unchanged,
    // neither cut at the sign nor escaped.
    QTest::newRow("both stored") << QStringLiteral("s3cr3t=v") << QStringLiteral("tok")
                                 << QStringLiteral("OVIK_SESSION=s3cr3t=v") << QStringLiteral("tok");
    // The two secrets are independent: a missing session must not hold back the token.
    QTest::newRow("only the token") << QString() << QStringLiteral("tok") << QString() << QStringLiteral("tok");
}

void TestNetworkApiService::sessionHeaders()
{
    QFETCH(QString, session);
    QFETCH(QString, csrf);
    QFETCH(QString, expectedCookie);
    QFETCH(QString, expectedCsrf);
    // isNull() keeps "nothing stored" apart from "stored but empty"; with isEmpty() the first two
    // rows would test the same thing.
    if (!session.isNull())
        m_env->secrets().values.insert(QStringLiteral("session"), session);
    if (!csrf.isNull())
        m_env->secrets().values.insert(QStringLiteral("csrf"), csrf);
    m_server->answerJson("GET", "/api/folders", 200, R"({"success":true,"data":[]})");

    NetworkApiService api;
    await(api.getApiResponse(AppUrl::api() + QStringLiteral("/folders")));

    const auto request = m_server->lastRequest();
    QCOMPARE(request.header("Content-Type"), std::string("application/json"));
    QCOMPARE(request.header("Accept"), std::string("application/json"));
    // Presence is checked apart from the value, since an absent header and an empty one would both
    // read as an empty string below.
    QCOMPARE(request.hasHeader("Cookie"), !expectedCookie.isNull());
    QCOMPARE(QString::fromStdString(request.header("Cookie")), expectedCookie.isNull() ? QString() : expectedCookie);
    QCOMPARE(request.hasHeader("X-CSRF-Token"), !expectedCsrf.isNull());
    QCOMPARE(QString::fromStdString(request.header("X-CSRF-Token")), expectedCsrf.isNull() ? QString() : expectedCsrf);
}

void TestNetworkApiService::authHeadersCarryOnlyTheSession()
{
    // Only the form that names the URL exists: the session cannot be had for no URL at all.
    QVERIFY(!authHeadersTake<>);
    // The concept asks just whether such a call compiles; nothing is run. The session depends on
    // the URL, so a form without one must not come back unnoticed.
    QVERIFY(authHeadersTake<QUrl>);
    const QUrl picture(m_server->url("/api/res/a.png"));
    // With nothing stored the list is empty, even for a URL of the backend.
    QVERIFY(await(getAuthHeaders(picture)).isEmpty());
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("abc"));
    m_env->secrets().values.insert(QStringLiteral("csrf"), QStringLiteral("tok"));
    const HeaderList headers = await(getAuthHeaders(picture));
    // The comparison covers order as well: Cookie first, then the token.
    QCOMPARE(headers, (HeaderList{{"Cookie", "OVIK_SESSION=abc"}, {"X-CSRF-Token", "tok"}}));
}

void TestNetworkApiService::cookiesFromAnswersAreNeverReplayed()
{
    LoopbackServer::Answer withCookie;
    withCookie.body = R"({"success":true})";
    // The second cookie bears the session's own name. Even that one must not be taken from an
    // answer: the session comes from the credential store, which is empty here.
    withCookie.headers = {{"Set-Cookie", "tracker=1; Path=/"}, {"Set-Cookie", "OVIK_SESSION=server; Path=/"}};
    m_server->answer("GET", "/api/one", withCookie);
    m_server->answerJson("GET", "/api/two", 200, R"({"success":true})");

    // One client makes both calls, so cookies kept from the first answer would show up in the
    // second request.
    NetworkApiService api;
    await(api.getApiResponse(AppUrl::api() + QStringLiteral("/one")));
    await(api.getApiResponse(AppUrl::api() + QStringLiteral("/two")));
    QVERIFY(!m_server->lastRequest().hasHeader("Cookie"));
}

void TestNetworkApiService::bodiesAreUtf8Json()
{
    m_server->answerJson("POST", "/api/notices", 201, R"({"success":true})");
    m_server->answerJson("PUT", "/api/notices/3", 200, R"({"success":true})");
    m_server->answerJson("DELETE", "/api/notices/3", 200, R"({"success":true})");
    NetworkApiService api;
    // The title is given as UTF-8 bytes, and "title" stands before "count", against alphabetical
    // order.
    const Json body{{"title", "\xED\x95\x9C\xEA\xB8\x80 caf\xC3\xA9"}, {"count", 3}};

    await(api.getPostApiResponse(AppUrl::api() + QStringLiteral("/notices"), body));
    auto request = m_server->lastRequest();
    QCOMPARE(request.method, std::string("POST"));
    QCOMPARE(request.header("Content-Type"), std::string("application/json"));
    QCOMPARE(request.body, std::string("{\"title\":\"\xED\x95\x9C\xEA\xB8\x80 caf\xC3\xA9\",\"count\":3}"));

    await(api.getPutResponse(AppUrl::api() + QStringLiteral("/notices/3"), body));
    request = m_server->lastRequest();
    QCOMPARE(request.method, std::string("PUT"));
    QCOMPARE(request.body, body.dump());

    await(api.getDeleteApiResponse(AppUrl::api() + QStringLiteral("/notices/3")));
    request = m_server->lastRequest();
    QCOMPARE(request.method, std::string("DELETE"));
    // DELETE is sent without a body; the URL alone names what goes.
    QVERIFY(request.body.empty());
}

void TestNetworkApiService::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("200 empty") << 200 << QByteArray("application/json") << QByteArray()
                               << QByteArray(R"j({"success":true,"message":"Operation successful","data":{}})j");
    QTest::newRow("201 empty") << 201 << QByteArray() << QByteArray()
                               << QByteArray(R"j({"success":true,"message":"Operation successful","data":{}})j");
    // 204 has no body by definition, yet it is reported as a failure: the empty success is limited
    // to 200 and 201.
    QTest::newRow("204 empty") << 204 << QByteArray() << QByteArray()
                               << QByteArray(R"j({"success":false,"message":"Empty response from server"})j");
    QTest::newRow("404 empty") << 404 << QByteArray("application/json") << QByteArray()
                               << QByteArray(R"j({"success":false,"message":"Empty response from server"})j");
    // Text that is not JSON becomes a failure map rather than an exception, whatever the status;
    // the next row shows the same for 200.
    QTest::newRow("500 HTML page") << 500 << QByteArray("text/html") << QByteArray("<html><body>Oops</body></html>")
                                   << QByteArray(R"j({"success":false,"message":"Invalid JSON response from server"})j");
    QTest::newRow("200 not JSON") << 200 << QByteArray("text/plain") << QByteArray("OK")
                                  << QByteArray(R"j({"success":false,"message":"Invalid JSON response from server"})j");
    // A JSON error keeps the server's own message and gains success set to false.
    QTest::newRow("404 JSON message") << 404 << QByteArray("application/json") << QByteArray(R"j({"message":"No such folder"})j")
                                      << QByteArray(R"j({"success":false,"message":"No such folder"})j");
    // The redirect is an answer in its own right. It has no message, so one is made from the
    // status code.
    QTest::newRow("302 is not followed") << 302 << QByteArray("application/json") << QByteArray(R"j({"data":1})j")
                                         << QByteArray(R"j({"success":false,"message":"Request failed (HTTP 302)"})j");
    // A 2xx object without a "success" key is wrapped: the whole object moves into "data" and its
    // message is copied to the top level.
    QTest::newRow("UTF-8 JSON without charset")
        << 200 << QByteArray("application/json") << QByteArray("{\"message\":\"\xEC\x84\xB1\xEA\xB3\xB5\"}")
        << QByteArray("{\"success\":true,\"message\":\"\xEC\x84\xB1\xEA\xB3\xB5\",\"data\":{\"message\":\"\xEC\x84\xB1\xEA\xB3\xB5\"}}");
    // Read as Latin-1, the bytes C3 A9 are two characters. Written out again as UTF-8 they become
    // C3 83 C2 A9, which is what both messages must hold.
    QTest::newRow("text/plain JSON is read as Latin-1")
        << 200 << QByteArray("text/plain") << QByteArray("{\"message\":\"caf\xC3\xA9\"}")
        << QByteArray("{\"success\":true,\"message\":\"caf\xC3\x83\xC2\xA9\",\"data\":{\"message\":\"caf\xC3\x83\xC2\xA9\"}}");
}

void TestNetworkApiService::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);

    LoopbackServer::Answer answer;
    answer.status = status;
    answer.contentType = contentType.toStdString();
    answer.body = body.toStdString();
    // The target answers with success, so a client that followed the redirect would return a
    // different map and raise the request count to 2.
    if (status == 302)
        answer.headers = {{"Location", m_server->url("/api/elsewhere").toStdString()}};
    m_server->answer("GET", "/api/thing", answer);
    m_server->answerJson("GET", "/api/elsewhere", 200, R"({"success":true})");

    NetworkApiService api;
    const Json map = await(api.getApiResponse(AppUrl::api() + QStringLiteral("/thing")));
    // Both sides go through dump(), so the texts compared have the same formatting.
    QCOMPARE(QByteArray::fromStdString(map.dump()), QByteArray::fromStdString(json(expected.constData()).dump()));
    // One request per call: no retry after an error status and no second request for a redirect.
    QCOMPARE(m_server->requestCount(), size_t(1));
}

void TestNetworkApiService::undecodableBodyReachesTheCaller()
{
    LoopbackServer::Answer answer;
    // C3 is followed by a quote, so the body is not valid UTF-8. Unlike readable text that is not
    // JSON, this must leave the client as a FormatError.
    answer.body = "{\"message\":\"\xC3\"}";
    m_server->answer("GET", "/api/broken", answer);
    NetworkApiService api;
    QVERIFY_THROWS_EXCEPTION(FormatError, await(api.getApiResponse(AppUrl::api() + QStringLiteral("/broken"))));
}

void TestNetworkApiService::sessionVerbsTimeOut_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::newRow("GET") << QByteArray("GET");
    QTest::newRow("POST") << QByteArray("POST");
    QTest::newRow("PUT") << QByteArray("PUT");
}

void TestNetworkApiService::sessionVerbsTimeOut()
{
    QFETCH(QByteArray, verb);
    // The limit of 200 ms lies well below the server's delay of 900 ms, so the time-out must come
    // first.
    const ScopedTimings shortened(Timings{.request = 200ms, .login = 200ms});
    LoopbackServer::Answer slow;
    slow.body = R"({"success":true})";
    slow.delay = 900ms;
    m_server->answer(verb.toStdString(), "/api/slow", slow);

    NetworkApiService api;
    const QString url = AppUrl::api() + QStringLiteral("/slow");
    QElapsedTimer clock;
    clock.start();
    try {
        if (verb == "GET")
            await(api.getApiResponse(url));
        else if (verb == "POST")
            await(api.getPostApiResponse(url, Json::object()));
        else
            await(api.getPutResponse(url, Json::object()));
        QFAIL("the request should have timed out");
    } catch (const TimeoutError &error) {
        QVERIFY(!error.text().isEmpty());
    }
    // 850 ms is under the delay of 900 ms, so a pass proves that the call did not sit out the
    // answer. The gap above 200 ms leaves room for a slow machine.
    QVERIFY2(clock.elapsed() < 850, "the time-out fired only after the answer came");
    // A request that timed out must not be repeated, as the server may already be working on it.
    QCOMPARE(m_server->requestCount(), size_t(1));
}

void TestNetworkApiService::deleteWaitsWithoutLimit()
{
    const ScopedTimings shortened(Timings{.request = 200ms, .login = 200ms});
    LoopbackServer::Answer slow;
    slow.body = R"({"success":true,"message":"Deleted"})";
    // 700 ms is more than three times the limit of 200 ms. A DELETE under the same limit as the
    // other verbs would throw here instead of returning the answer.
    slow.delay = 700ms;
    m_server->answer("DELETE", "/api/folders/4", slow);

    NetworkApiService api;
    const Json map = await(api.getDeleteApiResponse(AppUrl::api() + QStringLiteral("/folders/4")));
    QCOMPARE(map.dump(), json(R"({"success":true,"message":"Deleted"})").dump());
}

void TestNetworkApiService::refusedConnectionIsNoInternet()
{
    NetworkApiService api;
    // The URL is built by hand because nothing may listen at its port; the environment's server is
    // not involved.
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/folders").arg(LoopbackServer::closedPort());
    try {
        await(api.getApiResponse(url));
        QFAIL("a refused connection should throw");
    } catch (const FetchDataException &error) {
        QCOMPARE(error.toString(), QStringLiteral("No internet Connection"));
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("No internet Connection"));
        // An empty prefix lets toString() and what() yield the bare sentence.
        QVERIFY(error.prefix().isEmpty());
    }
}

void TestNetworkApiService::badUrlsAreRefused_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("isFormatError");
    // The flag tells the two refusals apart: true for a URL that cannot be used as one, false for
    // a well-formed URL that the client will not send to.
    QTest::newRow("no scheme") << QStringLiteral("api/folders") << true;
    QTest::newRow("broken") << QStringLiteral("http://[::1/api") << true;
    // Plain http is not refused as such, for the other tests use it with the loopback server. Here
    // it is the remote host that makes it unacceptable.
    QTest::newRow("plain http to a remote host") << QStringLiteral("http://example.org/api/folders") << false;
}

void TestNetworkApiService::badUrlsAreRefused()
{
    QFETCH(QString, url);
    QFETCH(bool, isFormatError);
    // A session is stored so that the refusal is tested in the state in which sending would
    // matter.
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("abc"));
    NetworkApiService api;
    if (isFormatError)
        QVERIFY_THROWS_EXCEPTION(FormatError, await(api.getApiResponse(url)));
    else
        QVERIFY_THROWS_EXCEPTION(HttpClientError, await(api.getApiResponse(url)));
}

void TestNetworkApiService::untrustedCertificateIsNeverIgnored()
{
    // A self-signed certificate that no system trusts: the handshake must fail and the
    // request, with its session headers, must never be sent.
    const QByteArray fixtures = QByteArrayLiteral(OVIK_TEST_FIXTURES);
    httplib::SSLServer tls((fixtures + "/untrusted-localhost.crt").constData(),
                           (fixtures + "/untrusted-localhost.key").constData());
    QVERIFY(tls.is_valid());
    bool reached = false;
    // The pattern matches whatever path is asked for, so a GET that gets past the handshake sets
    // the flag.
    tls.Get(".*", [&reached](const httplib::Request &, httplib::Response &res) {
        reached = true;
        res.set_content("{}", "application/json");
    });
    // Binding comes before the thread starts, so the port is known here and the thread has just to
    // serve it.
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&tls] { tls.listen_after_bind(); });
    // Waits for the accept loop, so that the call below meets a running TLS server and fails for
    // its certificate, not for a missing listener.
    while (!tls.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("abc"));
    NetworkApiService api;
    try {
        await(api.getApiResponse(QStringLiteral("https://127.0.0.1:%1/api/auth/me").arg(port)));
        QFAIL("an untrusted certificate was accepted");
    } catch (const HttpClientError &error) {
        // The wording matters: it separates a failed handshake from other transport errors, which
        // could be an HttpClientError too.
        QVERIFY2(error.text().startsWith(QLatin1String("Secure connection failed")), qPrintable(error.text()));
    }
    // stop() must come before join(), because listen_after_bind() returns only once the server is
    // stopped.
    tls.stop();
    thread.join();
    // The flag is a plain bool written by the server's side, so it is read after the join, when
    // that thread has ended.
    QVERIFY(!reached);
}

void TestNetworkApiService::hostileBodies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("message");
    const QByteArray json = "application/json";
    // The test server compresses a plain "application/json" answer when asked to, but not
    // one that names its charset.
    const QByteArray jsonAsItIs = "application/json; charset=utf-8";
    // Valid JSON whose brackets balance, so the depth is the sole reason to refuse it.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray deepObject = QByteArray("{\"message\":") + QByteArray(100000, '[') + QByteArray(100000, ']') + '}';
    const QString tooDeep = QStringLiteral("The server's answer is nested more than 256 levels deep");
    QTest::newRow("2xx nested 100000 deep") << 200 << deep << json << tooDeep;
    QTest::newRow("4xx whose error is nested 100000 deep") << 400 << deepObject << json << tooDeep;
    // A thousand brackets exceed the limit of 256 but stand inside a string. Counting depth must
    // skip quoted text, and the message must come back whole.
    QTest::newRow("brackets inside a text do not count")
        << 200 << QByteArray("{\"message\":\"") + QByteArray(1000, '[') + "\"}" << json
        << QString::fromLatin1(QByteArray(1000, '['));
    // 255 arrays around one object make exactly 256 levels, the deepest that is accepted. The
    // outermost value is an array without a message, so the default text is expected and not the
    // inner "ok".
    QByteArray atLimit = QByteArray(255, '[') + "{\"message\":\"ok\"}" + QByteArray(255, ']');
    QTest::newRow("256 levels are read") << 200 << atLimit << json << QStringLiteral("Data retrieved successfully");
    // 33 times 1024 times 1024 letters plus 14 bytes of JSON around them give 34603022 bytes,
    // above the 33554432 of the 32 MB cap.
    const QByteArray huge = "{\"message\":\"" + QByteArray(33 * 1024 * 1024, 'a') + "\"}";
    // The charset keeps the server from compressing this body, so its full size crosses the wire
    // and the cap is what stops it.
    QTest::newRow("larger than the cap") << 200 << huge << jsonAsItIs
                                         << QStringLiteral("The server's answer is larger than 32 MB");
    // 33 MB of one letter compress to a few kilobytes: Qt refuses to expand such a body,
    // which must not read as an empty success.
    QTest::newRow("compressed past the expansion limit")
        << 200 << huge << json << QStringLiteral("The server's answer could not be read: Decompression failed");
}

void TestNetworkApiService::hostileBodies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, message);
    LoopbackServer::Answer answer;
    answer.status = status;
    answer.body = body.toStdString();
    answer.contentType = contentType.toStdString();
    m_server->answer("GET", "/api/auth/me", answer);
    NetworkApiService api;
    Json map;
    try {
        map = await(api.getApiResponse(AppUrl::api() + QStringLiteral("/auth/me")));
    } catch (const FormatError &error) {
        // A thrown FormatError is put into the same shape as a returned map, so one comparison
        // serves the rows that are read and the rows that are refused.
        map = Json{{"success", false}, {"message", JsonText::toStd(errorText(error))}};
    }
    QCOMPARE(JsonText::toText(map["message"]), message);
}

void TestNetworkApiService::sessionGoesOnlyToTheBackend()
{
    m_env->secrets().values.insert(QStringLiteral("session"), QStringLiteral("abc"));
    m_env->secrets().values.insert(QStringLiteral("csrf"), QStringLiteral("tok"));
    // A second server plays the foreign host. Both secrets are stored, so a header missing there
    // was held back on purpose.
    LoopbackServer other;
    other.answerJson("GET", "/api/x", 200, R"({"success":true})");
    NetworkApiService api;
    await(api.getApiResponse(other.url("/api/x")));
    QVERIFY(!other.lastRequest().hasHeader("Cookie"));
    QVERIFY(!other.lastRequest().hasHeader("X-CSRF-Token"));
    QVERIFY(await(getAuthHeaders(QUrl(other.url("/api/res/a.mp3")))).isEmpty());
    // The counterpart: the same path on the backend gets both headers, so the empty list above is
    // due to where the URL points.
    QCOMPARE(await(getAuthHeaders(QUrl(m_server->url("/api/res/a.mp3")))).size(), 2);
}

void TestNetworkApiService::dotIdsNeverLeaveTheirRoute_data()
{
    QTest::addColumn<QString>("id");
    // The target the server sees; empty when nothing may be sent.
    QTest::addColumn<QString>("target");
    // Resolving the dots would turn /api/notices/.. into /api/, and the DELETE would hit another
    // route. Such an id must be refused, not sent.
    QTest::newRow("two dots") << QStringLiteral("..") << QString();
    QTest::newRow("one dot") << QStringLiteral(".") << QString();
    QTest::newRow("three dots are an id") << QStringLiteral("...") << QStringLiteral("/api/notices/...");
    // The percent signs are themselves encoded, %2E becoming %252E. Decoded once, the id is again
    // the text "%2E%2E" and not two dots.
    QTest::newRow("encoded dots stay encoded") << QStringLiteral("%2E%2E") << QStringLiteral("/api/notices/%252E%252E");
    // The slash becomes %2F, so the two dots remain part of a longer segment and do not climb to
    // /api/users.
    QTest::newRow("a path in an id is one segment") << QStringLiteral("../users") << QStringLiteral("/api/notices/..%2Fusers");
}

void TestNetworkApiService::dotIdsNeverLeaveTheirRoute()
{
    QFETCH(QString, id);
    QFETCH(QString, target);
    // The shorter routes are answered as well. A request that slipped out of its route would then
    // succeed and be seen in the count or the target, rather than fail for another reason.
    m_server->answerJson("DELETE", "/api/", 200, R"({"success":true})");
    m_server->answerJson("DELETE", "/api/notices", 200, R"({"success":true})");
    m_server->answerJson("DELETE", "/api/notices/", 200, R"({"success":true})");
    NetworkApiService api;
    if (target.isEmpty()) {
        // Building the URL and sending it both stand inside the macro, so the test accepts the
        // refusal from either step. The count of 0 then shows that nothing went out.
        QVERIFY_THROWS_EXCEPTION(FormatError, await(api.getDeleteApiResponse(NoticeEndpoints::updateNotice(id))));
        QCOMPARE(m_server->requestCount(), size_t(0));
        return;
    }
    await(api.getDeleteApiResponse(NoticeEndpoints::updateNotice(id)));
    QCOMPARE(m_server->lastRequest().method, std::string("DELETE"));
    // The target is compared in its encoded form, since decoding would hide the difference between
    // %2F and a real slash.
    QCOMPARE(QString::fromStdString(m_server->lastRequest().target), target);
}

namespace {

// An answer whose body takes about 20 seconds to arrive, one byte at a time: it ends no wait of
// these cases (the server cuts it off when it stops).
LoopbackServer::Answer tricklingAnswer()
{
    LoopbackServer::Answer answer;
    answer.body = R"({"success":true,"message":")" + std::string(400, 'x') + R"("})";
    // The body has 429 bytes: 27 before the letters, 400 letters and 2 after them. At 50 ms a byte
    // that is 21.45 seconds.
    answer.trickle = 50ms;
    return answer;
}

} // namespace

void TestNetworkApiService::readGoesWithItsClient()
{
    // The request's deadline is no way out either.
    const ScopedTimings longer([](Timings &t) { t.request = 120s; });
    m_server->answer("GET", "/api/folders", tricklingAnswer());
    auto api = std::make_unique<NetworkApiService>();
    QCoro::Task<Json> read = api->getApiResponse(AppUrl::api() + QStringLiteral("/folders"));
    // The request must have reached the server before the client goes, otherwise the test would
    // cover a call that never started.
    QTRY_COMPARE(m_server->requestCount(), size_t(1));
    QVERIFY(!read.isReady());

    // The view model that held the client went: its read is aborted and its coroutine ends,
    // long before the answer would.
    api.reset();
    // QTRY_VERIFY gives up after 5 seconds by default, far sooner than the answer is complete, so
    // a pass means the read was cut short.
    QTRY_VERIFY(read.isReady());
    try {
        // A QCoro task can be moved but not copied. Awaiting it after it has ended hands over the
        // exception it holds.
        await(std::move(read));
        QFAIL("an abandoned read should fail");
    } catch (const HttpClientError &error) {
        QCOMPARE(error.text(), QStringLiteral("The request was cancelled"));
    }
}

void TestNetworkApiService::changeOutlivesItsClient_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::newRow("POST") << QByteArray("POST");
    QTest::newRow("PUT") << QByteArray("PUT");
    QTest::newRow("DELETE") << QByteArray("DELETE");
}

void TestNetworkApiService::changeOutlivesItsClient()
{
    QFETCH(QByteArray, verb);
    // The backend applies a change whether or not anybody still waits: its answer is taken.
    LoopbackServer::Answer late;
    late.body = R"({"success":true,"message":"Saved"})";
    // 300 ms leave time to destroy the client after the request has arrived but before its answer
    // does.
    late.delay = 300ms;
    m_server->answer(verb.toStdString(), "/api/folders/4", late);
    auto api = std::make_unique<NetworkApiService>();
    const QString url = AppUrl::api() + QStringLiteral("/folders/4");
    // The task is kept instead of being awaited at once, so that the client can be destroyed while
    // the call is under way.
    QCoro::Task<Json> change = verb == "POST" ? api->getPostApiResponse(url, Json::object())
                               : verb == "PUT" ? api->getPutResponse(url, Json::object())
                                               : api->getDeleteApiResponse(url);
    QTRY_COMPARE(m_server->requestCount(), size_t(1));
    // For a read this aborts the request, as in readGoesWithItsClient(). A change must go on, so
    // its coroutine may not rely on the client object from here on.
    api.reset();
    const Json map = await(std::move(change));
    // The server's own message proves that the late answer was received; a made-up result or an
    // abort would not contain it.
    QCOMPARE(JsonText::toText(map["message"]), QStringLiteral("Saved"));
}

void TestNetworkApiService::replyTakenWithItsManagerEndsItsWait()
{
    m_server->answer("GET", "/api/folders", tricklingAnswer());
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The request goes straight through a manager, without the service, so that its lifetime is in
    // the test's hands. The manager owns the reply.
    QNetworkReply *reply = manager->get(QNetworkRequest(QUrl(m_server->url("/api/folders"))));
    // Neither the 120 second limit nor the slow answer can end this wait during the test; the loss
    // of the reply is left as the cause.
    QCoro::Task<HttpTransport::Wait> wait = HttpTransport::untilFinished(reply, 120s);
    QTRY_COMPARE(m_server->requestCount(), size_t(1));

    // As at the application's end: the manager deletes the reply it still holds. The wait
    // ends there and then, for no later turn of the event loop may come.
    manager.reset();
    // QVERIFY and not QTRY_VERIFY: the latter would run the event loop and so hide a wait that
    // needs one more turn to end.
    QVERIFY(wait.isReady());
    // A separate result tells the caller that the reply no longer exists, so it must not be read
    // as if it had finished.
    QCOMPARE(await(std::move(wait)), HttpTransport::Wait::gone);
}

OVIK_TEST_GUILESS_MAIN(TestNetworkApiService)
#include "tst_network_api_service.moc"
