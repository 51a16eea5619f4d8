#include "view_model/paged_list_model.h"

#include <algorithm>
#include <limits>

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

void PagedListModel::setPages(int currentPage, int lastPage)
{
    currentPage = std::max(1, currentPage);
    lastPage = std::max(1, lastPage);
    if (m_currentPage == currentPage && m_lastPage == lastPage)
        return;
    m_currentPage = currentPage;
    m_lastPage = lastPage;
    Q_EMIT pagingChanged();
}

int PagedListModel::pageCount(qint64 total, qint64 perPage)
{
    if (perPage < 1)
        return 1;
    if (total <= 0)
        return 0;
    const qint64 pages = (total - 1) / perPage + 1;
    return int(std::min<qint64>(pages, std::numeric_limits<int>::max()));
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
