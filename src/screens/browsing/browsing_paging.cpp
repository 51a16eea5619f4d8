/*
 * Decides from scroll offsets and row counts whether a browsing list should ask for its next page.
 */
#include "screens/browsing/browsing_paging.h"

namespace BrowsingPaging {

namespace {
constexpr qreal kEndDistance = 200;
} // namespace

bool nearEndProportional(qreal offset, qreal maxOffset)
{
    if (maxOffset <= 0)
        return false;
    // A maximum offset of 1000 triggers from 800, one of 150 from 135.
    const qreal threshold = maxOffset > kEndDistance ? maxOffset - kEndDistance : maxOffset * 0.9;
    return offset >= threshold;
}

bool nearEnd(qreal offset, qreal maxOffset)
{
    return maxOffset > 0 && offset >= maxOffset - kEndDistance;
}

bool viewUnfilled(qreal maxOffset, int shownRows)
{
    return shownRows == 0 || maxOffset <= 0;
}

} // namespace BrowsingPaging
