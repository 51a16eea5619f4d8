/*
 * Holds the paging state that QML binds to and decides when a scrolled view asks for more. The
 * setters emit pagingChanged only on a real change. viewMoved consults wantsNextPage, and
 * fetchNextPage then emits nextPageRequested for the owner to act on.
 */
#include "view_model/paged_list_model.h"

#include <algorithm>

void PagedListModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT pagingChanged();
}

void PagedListModel::setLoadingMore(bool loadingMore)
{
    if (m_isLoadingMore == loadingMore)
        return;
    m_isLoadingMore = loadingMore;
    Q_EMIT pagingChanged();
}

void PagedListModel::setPages(qint64 currentPage, qint64 lastPage, bool ended)
{
    // Clamped before the comparison, so 0 and 1 count as the same page.
    currentPage = std::max<qint64>(1, currentPage);
    lastPage = std::max<qint64>(1, lastPage);
    if (m_currentPage == currentPage && m_lastPage == lastPage && m_ended == ended)
        return;
    m_currentPage = currentPage;
    m_lastPage = lastPage;
    m_ended = ended;
    Q_EMIT pagingChanged();
}

qint64 PagedListModel::pageCount(qint64 total, qint64 perPage)
{
    if (perPage < 1)
        return 1;
    if (total <= 0)
        return 0;
    // Rounds up without adding to total: 25 at 10 a page gives 24 / 10 + 1 = 3, and 20 gives 2.
    return (total - 1) / perPage + 1;
}

bool PagedListModel::wantsNextPage(qreal offset, qreal maxOffset, bool shortListShare)
{
    if (maxOffset <= 0)
        return true;
    // With maxOffset 100 the rule below would ask from offset 0 on; this one waits until 90.
    if (shortListShare && maxOffset <= kNearEndDistance)
        return offset >= maxOffset * 0.9;
    return offset >= maxOffset - kNearEndDistance;
}

void PagedListModel::viewMoved(qreal offset, qreal maxOffset, bool shortListShare)
{
    // qFuzzyCompare does not work against 0, hence the 1 added to both sides.
    const bool moved = !qFuzzyCompare(offset + 1, m_reportedOffset + 1);
    m_reportedOffset = offset;
    if (m_loadFailed && (!moved || !m_retryAfter.hasExpired()))
        return;
    if (wantsNextPage(offset, maxOffset, shortListShare))
        fetchNextPage();
}

void PagedListModel::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT pagingChanged();
}

void PagedListModel::fetchNextPage()
{
    if (m_isLoading || m_isLoadingMore || !hasMore())
        return;
    Q_EMIT nextPageRequested();
}
