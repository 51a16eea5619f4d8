import QtQuick
import Ovik

// A list view over a paged list that shows its own rows, with a spinner under them while
// the next page loads (`loadingMore`); it is not pulled to refresh.
PagedListView {
    property bool loadingMore

    model: pagedModel
    clip: true
    refreshThreshold: 0
    // The footer reads the view: Qt 6.4 cannot make a footer that is bound to its file.
    footer: BrowsingListFooter { shown: (ListView.view as BrowsingPagedList)?.loadingMore ?? false }
}
