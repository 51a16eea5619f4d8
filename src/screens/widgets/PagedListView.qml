import QtQuick
import QtQuick.Controls
import Ovik

// A list view over a paged list: it reports where it stands to the list, which asks its
// owner for the next page near the end or while the rows do not fill the view (after every
// move, resize and load, while it is shown), and it can be pulled down past its top to
// refresh.
ListView {
    id: view

    // The list the pages come into (usually the view's model too).
    property PagedListModel pagedModel: null
    // How far the list is pulled down past its top before letting go refreshes; 0: no pull.
    property real refreshThreshold: 80
    // How far the list is pulled down past its top, measured from the view's origin.
    readonly property real pulled: Math.max(0, -(contentY - originY) - topMargin)
    readonly property bool refreshArmed: refreshThreshold > 0 && pulled > refreshThreshold

    signal refreshRequested()

    function reportView(): void {
        // A hidden view (another tab's) has no extent to fill.
        if (!pagedModel || !visible)
            return
        pagedModel.viewMoved(contentY - originY + topMargin,
                             Math.max(0, contentHeight + topMargin + bottomMargin - height))
    }

    function scheduleReport(): void {
        Qt.callLater(view.reportView)
    }

    onContentYChanged: scheduleReport()
    onContentHeightChanged: scheduleReport()
    onHeightChanged: scheduleReport()
    onVisibleChanged: scheduleReport()
    onPagedModelChanged: scheduleReport()
    onDragEnded: if (refreshArmed) refreshRequested()

    Connections {
        target: view.pagedModel
        function onPagingChanged(): void { view.scheduleReport() }
        function onCountChanged(): void { view.scheduleReport() }
    }
}
