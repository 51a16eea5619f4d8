// Feeds the reply reader an arbitrary status, content type and body, as a hostile backend
// could send them. Input: two bytes of status, one byte of content-type length, the
// content type, then the body.
#include "data/app_exception.h"
#include "data/network/api_reply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    HttpReply reply;
    reply.status = int(data[0]) << 8 | data[1];
    const size_t typeLength = std::min<size_t>(data[2], size - 3);
    const auto *bytes = reinterpret_cast<const char *>(data);
    reply.headers.append({"Content-Type", QByteArray(bytes + 3, qsizetype(typeLength))});
    reply.body = QByteArray(bytes + 3 + typeLength, qsizetype(size - 3 - typeLength));
    try {
        const Json map = ApiReply::responseMap(reply);
        (void)JsonText::toText(map);
        (void)JsonText::toVariant(map);
    } catch (const FormatError &) {
        // Undecodable bytes are a reported error, not a fault.
    }
    return 0;
}
