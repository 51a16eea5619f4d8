#pragma once

#include <QByteArray>
#include <QString>

// Decodes a response body by its Content-Type: JSON without a charset as UTF-8, a
// known charset (UTF-8, Latin-1, ASCII and their aliases) with that set, anything else
// as Latin-1. Bytes invalid in the chosen set throw FormatError.
[[nodiscard]] QString decodeBody(const QByteArray &body, const QByteArray &contentType);
