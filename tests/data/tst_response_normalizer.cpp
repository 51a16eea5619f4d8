/*
 * Pins down how normalizeApiResponse() turns a status code and a JSON body into one map with a
 * success flag, a message and, where there is some, data. normalise_data() supplies status, body
 * and expected text, and normalise() compares the serialised forms. For a failure status the
 * result shrinks to success and message, so the rows are about which text wins. For 200 and 201
 * the shape of the body decides: a success key, a status key, a data key or none of them. The last
 * test holds failure maps built by the client itself to the same two keys.
 */
#include "data/api_response.h"
#include "data/response_normalizer.h"
#include "test_main.h"
#include "test_support.h"
#include "utils/utils.h"

#include <QTest>

class TestResponseNormalizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalise_data();
    void normalise();
    void failureMapsCarryExactlyTwoKeys();
};

void TestResponseNormalizer::normalise_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    // Failures: the most specific error text, else the status text.
    QTest::newRow("404 with message") << 404 << QByteArray(R"j({"message":"Folder not found"})j")
                                      << QByteArray(R"j({"success":false,"message":"Folder not found"})j");
    // A body without any error text falls back to the fixed text for its status.
    QTest::newRow("404 empty object") << 404 << QByteArray("{}")
                                      << QByteArray(R"j({"success":false,"message":"Resource not found"})j");
    // For an object under "errors" the first value counts, and if that is an array, its first
    // element: "email" comes first, so the message is "taken".
    QTest::newRow("422 errors object of arrays")
        << 422 << QByteArray(R"j({"errors":{"email":["taken","invalid"],"name":["short"]}})j")
        << QByteArray(R"j({"success":false,"message":"taken"})j");
    QTest::newRow("422 errors array") << 422 << QByteArray(R"j({"errors":["first","second"]})j")
                                      << QByteArray(R"j({"success":false,"message":"first"})j");
    // "errors" is looked at ahead of "message", wherever the two stand in the body.
    QTest::newRow("422 errors text beats message")
        << 422 << QByteArray(R"j({"message":"other","errors":"the errors text"})j")
        << QByteArray(R"j({"success":false,"message":"the errors text"})j");
    // An empty text at the top level does not end the search, which goes on from "error" to "err".
    QTest::newRow("422 empty error falls to err") << 422 << QByteArray(R"j({"error":"","err":"from err"})j")
                                                  << QByteArray(R"j({"success":false,"message":"from err"})j");
    // Inside an "errors" object the rule differs: an empty text is accepted as found and the
    // message stays empty.
    QTest::newRow("422 errors object first value empty text")
        << 422 << QByteArray(R"j({"errors":{"email":""}})j") << QByteArray(R"j({"success":false,"message":""})j");
    // A number inside an "errors" object is passed over, and as nothing else is there, the text
    // for 422 is used.
    QTest::newRow("422 errors object first value number goes on")
        << 422 << QByteArray(R"j({"errors":{"email":5}})j")
        << QByteArray(R"j({"success":false,"message":"Validation failed"})j");
    // In an array, by contrast, the first number is taken and written out as text, 7 becoming "7".
    QTest::newRow("422 errors array of numbers") << 422 << QByteArray(R"j({"errors":[7,8]})j")
                                                 << QByteArray(R"j({"success":false,"message":"7"})j");
    // A failure's "message" has to be text, so 12 is ignored. On a success a number is converted,
    // as the row with 42 further down shows.
    QTest::newRow("400 number message skipped") << 400 << QByteArray(R"j({"message":12})j")
                                                << QByteArray(R"j({"success":false,"message":"Bad request"})j");
    // An array has no keys to search, so its "boom" is not used and the status text stands in.
    QTest::newRow("500 body not an object") << 500 << QByteArray(R"j(["boom"])j")
                                            << QByteArray(R"j({"success":false,"message":"Internal server error"})j");
    // The dash is spelled as its three UTF-8 bytes in an ordinary literal, since a raw literal
    // would keep the backslashes. The space after it also ends the last hex escape.
    QTest::newRow("401 em dash") << 401 << QByteArray("{}")
                                 << QByteArray("{\"success\":false,\"message\":\"Unauthorised \xE2\x80\x94 please log in again\"}");
    QTest::newRow("403") << 403 << QByteArray("{}")
                         << QByteArray("{\"success\":false,\"message\":\"Forbidden \xE2\x80\x94 you do not have permission\"}");
    QTest::newRow("409") << 409 << QByteArray("{}")
                         << QByteArray("{\"success\":false,\"message\":\"Conflict \xE2\x80\x94 resource already exists\"}");
    QTest::newRow("429") << 429 << QByteArray("{}")
                         << QByteArray("{\"success\":false,\"message\":\"Too many requests \xE2\x80\x94 please slow down\"}");
    QTest::newRow("502") << 502 << QByteArray("{}") << QByteArray(R"j({"success":false,"message":"Bad gateway"})j");
    QTest::newRow("503") << 503 << QByteArray("{}") << QByteArray(R"j({"success":false,"message":"Service unavailable"})j");
    // A status without a text of its own gets a general one that carries its number.
    QTest::newRow("418 has no text") << 418 << QByteArray("{}")
                                     << QByteArray(R"j({"success":false,"message":"Request failed (HTTP 418)"})j");
    QTest::newRow("504 has no text") << 504 << QByteArray("{}")
                                     << QByteArray(R"j({"success":false,"message":"Request failed (HTTP 504)"})j");
    // Redirects count as failures too: the data in the body is dropped although it is well formed.
    QTest::newRow("302 with JSON is a failure") << 302 << QByteArray(R"j({"data":{"id":1}})j")
                                                << QByteArray(R"j({"success":false,"message":"Request failed (HTTP 302)"})j");
    // The status outranks the body, so both the true flag and the data disappear.
    QTest::newRow("failure ignores a success key") << 400 << QByteArray(R"j({"success":true,"data":[1]})j")
                                                   << QByteArray(R"j({"success":false,"message":"Bad request"})j");

    // Successes.
    QTest::newRow("success false passes through")
        << 200 << QByteArray(R"j({"success":false,"message":"nope","extra":1})j")
        << QByteArray(R"j({"success":false,"message":"nope","extra":1})j");
    // The mere presence of "success" lets a body through unchanged. Its value is not turned into a
    // bool, so readers of the map cannot count on one here.
    QTest::newRow("success text passes through") << 200 << QByteArray(R"j({"success":"yes"})j")
                                                 << QByteArray(R"j({"success":"yes"})j");
    // The "status" key is translated into "success" and does not appear in the result; the missing
    // message gets a default.
    QTest::newRow("status success with array")
        << 200 << QByteArray(R"j({"status":"success","data":[1,2]})j")
        << QByteArray(R"j({"success":true,"message":"Operation successful","data":[1,2]})j");
    QTest::newRow("status error") << 200 << QByteArray(R"j({"status":"error"})j")
                                  << QByteArray(R"j({"success":false,"message":"Operation failed"})j");
    // The number 1 is not taken as true. The body's own message is still used for the failure.
    QTest::newRow("status number 1 is not success") << 200 << QByteArray(R"j({"status":1,"message":"m"})j")
                                                    << QByteArray(R"j({"success":false,"message":"m"})j");
    // A null under "data" is kept as a null. The next row, whose body has no "data", gets no such
    // key at all, so the two cases stay distinct.
    QTest::newRow("status true with null data")
        << 200 << QByteArray(R"j({"status":true,"data":null})j")
        << QByteArray(R"j({"success":true,"message":"Operation successful","data":null})j");
    QTest::newRow("status with number message") << 200 << QByteArray(R"j({"status":true,"message":42})j")
                                                << QByteArray(R"j({"success":true,"message":"42"})j");
    // A bare list becomes the data, even when empty, and gets a message of its own that bare
    // numbers, texts and null do not share.
    QTest::newRow("bare empty array") << 200 << QByteArray("[]")
                                      << QByteArray(R"j({"success":true,"message":"Data retrieved successfully","data":[]})j");
    QTest::newRow("bare number") << 200 << QByteArray("3")
                                 << QByteArray(R"j({"success":true,"message":"Operation successful","data":3})j");
    // The real must not shrink to 3 on the way through; comparing the parsed numbers would not
    // notice, comparing text does.
    QTest::newRow("bare real keeps its form") << 200 << QByteArray("3.0")
                                              << QByteArray(R"j({"success":true,"message":"Operation successful","data":3.0})j");
    QTest::newRow("bare text") << 200 << QByteArray(R"j("hi")j")
                               << QByteArray(R"j({"success":true,"message":"Operation successful","data":"hi"})j");
    // A null body on a success status is a success with null data, not an error.
    QTest::newRow("bare null") << 200 << QByteArray("null")
                               << QByteArray(R"j({"success":true,"message":"Operation successful","data":null})j");
    // An object with neither "success", "status" nor "data" is itself the payload, so it is
    // wrapped whole under "data".
    QTest::newRow("201 object with only id")
        << 201 << QByteArray(R"j({"id":9})j")
        << QByteArray(R"j({"success":true,"message":"Operation successful","data":{"id":9}})j");
    // Once there is a "data" key its value is lifted out, null included, so the result is not
    // "data" nested within "data".
    QTest::newRow("object with null data") << 200 << QByteArray(R"j({"data":null})j")
                                           << QByteArray(R"j({"success":true,"message":"Operation successful","data":null})j");
    // The body's message replaces the default, and "b" has to stay ahead of "a" inside the data.
    QTest::newRow("object with message and data")
        << 200 << QByteArray(R"j({"message":"Loaded","data":{"b":1,"a":2}})j")
        << QByteArray(R"j({"success":true,"message":"Loaded","data":{"b":1,"a":2}})j");
}

void TestResponseNormalizer::normalise()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);

    // The expected text is parsed and dumped as well, so spacing in a row cannot cause a
    // difference.
    const Json map = normalizeApiResponse(json(body.constData()), status);
    // Compared as text so that key order and 3 versus 3.0 count too.
    QCOMPARE(QByteArray::fromStdString(map.dump()), QByteArray::fromStdString(json(expected.constData()).dump()));
}

void TestResponseNormalizer::failureMapsCarryExactlyTwoKeys()
{
    // Errors raised on the client's side, such as a lost connection, need the same shape as the
    // normaliser's, so that callers can read both alike.
    const Json map = Utils::errorResponse(QStringLiteral("Error fetching folders: No internet Connection"));
    QCOMPARE(map.dump(), json(R"j({"success":false,"message":"Error fetching folders: No internet Connection"})j").dump());
    // Exactly two: a failure made without data must not carry an empty "data" key.
    QCOMPARE(StandardResponse<>::error(QStringLiteral("x")).toJson().size(), size_t(2));
}

OVIK_TEST_GUILESS_MAIN(TestResponseNormalizer)
#include "tst_response_normalizer.moc"
