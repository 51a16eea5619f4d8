/*
 * Turns response bytes into text in two steps: pick a character set from the Content-Type, then
 * decode strictly by it. A charset parameter beats the media type, and an unknown name falls back
 * to Latin-1 even for application/json. UTF-8 and ASCII throw FormatError on bad bytes, whereas
 * Latin-1 gives each byte a character and so cannot fail.
 */
#include "data/network/body_decoder.h"

#include "data/app_exception.h"

#include <QByteArrayList>
#include <QStringDecoder>

namespace {

enum class Charset { Utf8, Latin1, Ascii, Unknown };

Charset charsetNamed(QByteArray name)
{
    name = name.trimmed().toLower();
    // The length check keeps a lone quote mark, which both starts and ends with one, from counting
    // as a quoted name. A quoted "UTF-8" becomes utf-8 and is found in the list below.
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
    static const QByteArrayList utf8{"utf-8", "utf8"};
    static const QByteArrayList latin1{"iso-8859-1", "iso_8859-1", "iso_8859-1:1987", "iso-ir-100", "latin1",
                                       "l1",         "ibm819",     "cp819",           "csisolatin1"};
    static const QByteArrayList ascii{"us-ascii", "ascii",    "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986",
                                      "iso_646.irv:1991",     "iso646-us", "us",            "ibm367",
                                      "cp367",    "csascii"};
    if (utf8.contains(name))
        return Charset::Utf8;
    if (latin1.contains(name))
        return Charset::Latin1;
    if (ascii.contains(name))
        return Charset::Ascii;
    return Charset::Unknown;
}

} // namespace

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    std::optional<QByteArray> charsetName;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype eq = parameter.indexOf('=');
        // The loop runs on after a match, so a later charset parameter replaces an earlier one.
        if (eq > 0 && parameter.left(eq).trimmed().toLower() == "charset")
            charsetName = parameter.mid(eq + 1);
    }

    Charset charset = Charset::Latin1;
    if (charsetName) {
        charset = charsetNamed(*charsetName);
        if (charset == Charset::Unknown)
            charset = Charset::Latin1;
    } else if (mimeType == "application/json") {
        charset = Charset::Utf8;
    }

    switch (charset) {
    case Charset::Utf8: {
        // Stateless makes a sequence cut off at the end of the body an error too, instead of
        // holding it back for a next call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(body);
        if (decoder.hasError())
            throw FormatError(QStringLiteral("The response is not valid UTF-8"));
        // A byte order mark is not part of the text.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    case Charset::Ascii:
        for (const char byte : body) {
            // char may be signed: without the cast the byte 0xE9 could compare as -23 and pass as
            // ASCII.
            if (static_cast<unsigned char>(byte) > 0x7F)
                throw FormatError(QStringLiteral("The response is not valid ASCII"));
        }
        return QString::fromLatin1(body);
    case Charset::Latin1:
    case Charset::Unknown:
        return QString::fromLatin1(body);
    }
    return {};
}
