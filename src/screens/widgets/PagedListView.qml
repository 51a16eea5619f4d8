import QtQuick
import QtQuick.Controls
import Ovik

// A list view over a paged list: it asks the list for the next page near its end or while
// the rows do not fill the view, and it can be pulled down past its top to refresh (see
// PagedScroll).
ListView {
    id: view

    // The list the pages come into (usually the view's model too).
    property PagedListModel pagedModel: null
    // How far the list is pulled down past its top before letting go refreshes; 0: no pull.
    property alias refreshThreshold: paging.refreshThreshold
    property alias shortListShare: paging.shortListShare
    property alias pagingActive: paging.active
    readonly property alias pulled: paging.pulled
    readonly property alias refreshArmed: paging.refreshArmed

    signal refreshRequested()

    PagedScroll {
        id: paging
        flickable: view
        models: view.pagedModel ? [view.pagedModel] : []
        onRefreshRequested: view.refreshRequested()
    }
}
