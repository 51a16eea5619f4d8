/*
 * Checks decodeBody, which turns the raw bytes of an HTTP body into a QString according to its
 * Content-Type. Two tables of rows feed two tests: one compares the decoded text, the other
 * expects a FormatError. The rows pin down which encoding applies when the charset is given,
 * missing or unknown.
 */
#include "data/app_exception.h"
#include "data/network/body_decoder.h"
#include "test_main.h"

#include <QTest>

class TestBodyDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void invalidBytes_data();
    void invalidBytes();
};

void TestBodyDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    const QByteArray hangulUtf8 = QStringLiteral("\uD55C\uAD6D\uC5B4").toUtf8();
    QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << hangulUtf8
                                                   << QStringLiteral("\uD55C\uAD6D\uC5B4");
    QTest::newRow("json charset utf-8") << QByteArray("application/json; charset=utf-8") << hangulUtf8
                                        << QStringLiteral("\uD55C\uAD6D\uC5B4");
    QTest::newRow("quoted UTF8 alias on text") << QByteArray("text/plain; charset=\"UTF8\"") << hangulUtf8
                                               << QStringLiteral("\uD55C\uAD6D\uC5B4");
    // The same bytes C3 A9 would be one letter in UTF-8. Two characters are expected here, since a
    // text type without a charset maps one byte to one character; the UTF-8 default belongs to
    // JSON.
    QTest::newRow("text/plain without charset is Latin-1") << QByteArray("text/plain") << QByteArray("caf\xC3\xA9")
                                                           << QStringLiteral("caf\u00C3\u00A9");
    QTest::newRow("no content type is Latin-1") << QByteArray() << QByteArray("\xE9t\xE9") << QStringLiteral("\u00E9t\u00E9");
    QTest::newRow("json with latin1 alias") << QByteArray("application/json;charset=ISO-8859-1") << QByteArray("\xE9")
                                            << QStringLiteral("\u00E9");
    QTest::newRow("unknown charset falls back to Latin-1") << QByteArray("application/json; charset=koi8-r")
                                                           << QByteArray("\xE9") << QStringLiteral("\u00E9");
    QTest::newRow("ascii alias") << QByteArray("text/html; charset=us-ascii") << QByteArray("ok") << QStringLiteral("ok");
    QTest::newRow("json with parameters other than charset") << QByteArray("application/json; version=2")
                                                             << hangulUtf8 << QStringLiteral("\uD55C\uAD6D\uC5B4");
    QTest::newRow("byte order mark dropped") << QByteArray("application/json") << QByteArray("\xEF\xBB\xBF{}")
                                             << QStringLiteral("{}");
}

void TestBodyDecoder::decode()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(decodeBody(body, contentType), expected);
}

void TestBodyDecoder::invalidBytes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    // C3 opens a two-byte sequence, but a quote follows instead of a continuation byte. Strict
    // decoding must throw rather than put in a replacement character.
    QTest::newRow("broken UTF-8 in JSON") << QByteArray("application/json") << QByteArray("{\"a\":\"\xC3\"}");
    // ASCII ends at 7F, so E9 is refused, although Latin-1 would accept it.
    QTest::newRow("high byte in ASCII") << QByteArray("text/plain; charset=ascii") << QByteArray("\xE9");
}

void TestBodyDecoder::invalidBytes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(FormatError, decodeBody(body, contentType));
}

OVIK_TEST_GUILESS_MAIN(TestBodyDecoder)
#include "tst_body_decoder.moc"
