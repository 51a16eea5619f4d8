#pragma once

#include "data/json.h"

#include <QHashFunctions>
#include <QString>

// One formatted stretch of a text: UTF-16 offsets, start inside, end the first offset after.
struct TextRange
{
    int start = 0;
    int end = 0;

    // "start" and "end" must be numbers (truncated to whole numbers); throws FormatError.
    [[nodiscard]] static TextRange fromJson(const Json &json);
    // {"start": start, "end": end}
    [[nodiscard]] Json toJson() const;
    // TextRange(0, 5)
    [[nodiscard]] QString toString() const;

    [[nodiscard]] bool contains(int offset) const { return start <= offset && offset < end; }

    friend bool operator==(const TextRange &, const TextRange &) = default;
};

inline size_t qHash(const TextRange &range, size_t seed = 0) noexcept
{
    return qHashMulti(seed, range.start, range.end);
}
