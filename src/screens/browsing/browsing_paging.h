#pragma once

#include "view_model/paged_list_model.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <functional>

// When the browsing lists ask for their next page. Each screen reports its list's scroll
// offset and greatest offset; a list whose shown rows do not fill the view cannot be
// scrolled, so it keeps asking while another page exists (the lists filtered after paging
// would otherwise leave items out of reach).
namespace BrowsingPaging {

// Within 200 pixels of the end, or within the last tenth of a list that scrolls 200 pixels
// or less (the EPS section and the folder page).
[[nodiscard]] bool nearEndProportional(qreal offset, qreal maxOffset);
// Within 200 pixels of the end (the free-content and guest lists).
[[nodiscard]] bool nearEnd(qreal offset, qreal maxOffset);
// Nothing shown, or too little to scroll.
[[nodiscard]] bool viewUnfilled(qreal maxOffset, int shownRows);

// Brings a shown list to `wanted`: when `wanted` only adds rows after those shown, the
// shown rows stay (their cards do not fade in again); otherwise the list is replaced.
template<typename Record, typename SameRecord>
void showRecords(RecordListModel<Record> &model, const QList<Record> &wanted, SameRecord same)
{
    const QList<Record> &shown = model.records();
    const bool grows = wanted.size() >= shown.size()
        && std::equal(shown.cbegin(), shown.cend(), wanted.cbegin(), same);
    if (!grows) {
        model.setRecords(wanted);
        return;
    }
    model.appendRecords(wanted.mid(shown.size()));
}

} // namespace BrowsingPaging
