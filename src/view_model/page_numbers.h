#pragma once

#include <QtGlobal>

#include <limits>

// Page numbers come from the backend and may be anything a 64-bit integer holds.
namespace PageNumbers {

// The page after `page`; the greatest page number has none after it and stays.
[[nodiscard]] constexpr qint64 after(qint64 page)
{
    return page < std::numeric_limits<qint64>::max() ? page + 1 : page;
}

} // namespace PageNumbers
