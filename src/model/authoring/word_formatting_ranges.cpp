#include "model/authoring/word_formatting_ranges.h"

#include "data/app_exception.h"

#include <algorithm>

namespace {

WordFormattingRanges::Ranges parseRanges(const Json &object, const char *key)
{
    WordFormattingRanges::Ranges ranges;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return ranges;
    for (const Json &element : *it) {
        if (element.is_object())
            ranges.append(TextRange::fromJson(element));
    }
    return ranges;
}

Json rangesJson(const WordFormattingRanges::Ranges &ranges)
{
    Json list = Json::array();
    for (const TextRange &range : ranges)
        list.push_back(range.toJson());
    return list;
}

} // namespace

WordFormattingRanges::WordFormattingRanges(Ranges bold, Ranges italic, Ranges underline)
    : m_bold(std::move(bold))
    , m_underline(std::move(underline))
    , m_italic(std::move(italic))
{
}

std::optional<QString> WordFormattingRanges::toJsonString() const
{
    if (isEmpty())
        return std::nullopt;
    Json out = Json::object();
    if (!m_bold.isEmpty())
        out["bold"] = rangesJson(m_bold);
    if (!m_underline.isEmpty())
        out["underline"] = rangesJson(m_underline);
    if (!m_italic.isEmpty())
        out["italic"] = rangesJson(m_italic);
    return JsonText::fromStd(out.dump());
}

WordFormattingRanges WordFormattingRanges::fromJsonString(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    const Json parsed = Json::parse(JsonText::toStd(*text), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return {};
    try {
        return {parseRanges(parsed, "bold"), parseRanges(parsed, "italic"), parseRanges(parsed, "underline")};
    } catch (const FormatError &) {
        return {};
    }
}

WordFormattingRanges WordFormattingRanges::copyWith(std::optional<Ranges> bold, std::optional<Ranges> italic,
                                                    std::optional<Ranges> underline) const
{
    return {bold ? std::move(*bold) : m_bold, italic ? std::move(*italic) : m_italic,
            underline ? std::move(*underline) : m_underline};
}

WordFormattingRanges::Ranges WordFormattingRanges::toggled(Ranges ranges, const TextRange &range)
{
    if (ranges.contains(range))
        ranges.removeAll(range);
    else
        ranges.append(range);
    return ranges;
}

WordFormattingRanges WordFormattingRanges::toggleBold(const TextRange &range) const
{
    return copyWith(toggled(m_bold, range));
}

WordFormattingRanges WordFormattingRanges::toggleUnderline(const TextRange &range) const
{
    return copyWith(std::nullopt, std::nullopt, toggled(m_underline, range));
}

WordFormattingRanges WordFormattingRanges::toggleItalic(const TextRange &range) const
{
    return copyWith(std::nullopt, toggled(m_italic, range));
}

bool WordFormattingRanges::covers(const Ranges &ranges, int offset)
{
    return std::any_of(ranges.cbegin(), ranges.cend(), [offset](const TextRange &r) { return r.contains(offset); });
}

WordFormattingRanges WordFormattingRanges::shiftedInto(int shift, int length) const
{
    const auto move = [shift, length](const Ranges &ranges) {
        Ranges out;
        for (const TextRange &range : ranges) {
            // In 64 bits: received offsets may lie anywhere in int's range.
            const qint64 start = std::max<qint64>(qint64(range.start) - shift, 0);
            const qint64 end = std::min<qint64>(qint64(range.end) - shift, length);
            if (start < end)
                out.append({int(start), int(end)});
        }
        return out;
    };
    return {move(m_bold), move(m_italic), move(m_underline)};
}
