pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import Ovik

// What pages a scrolling view over one or more paged lists: it reports where the view stands
// to each list, which asks its owner for the next page near the end or while the rows do not
// fill the view (after every move, resize and load, while the view is shown), and it tells
// when the view was pulled down past its top, measured from the view's origin, and let go.
Item {
    id: paging

    required property Flickable flickable
    // The lists whose rows the view shows (PagedListModel objects).
    property var models: []
    // Whether the view's lists page: while it is shown, by default (a hidden view, another
    // tab's, has no extent to fill). A page that hides its view while it has no rows to show
    // pages while the page itself is shown.
    property bool active: flickable ? flickable.visible : false
    // A view that scrolls 200 pixels or less asks only in the last tenth of its scroll.
    property bool shortListShare: false
    // How far the view is pulled down past its top before letting go refreshes; 0: no pull.
    property real refreshThreshold: 80
    readonly property real pulled: flickable
        ? Math.max(0, -(flickable.contentY - flickable.originY) - flickable.topMargin) : 0
    readonly property bool refreshArmed: refreshThreshold > 0 && pulled > refreshThreshold

    signal refreshRequested()

    visible: false

    function reportView(): void {
        if (!flickable || !active)
            return
        // Rows that came since the last frame are laid out when the window next polishes, which
        // may be after this report: measured before, the view would look unfilled (its old
        // extent, rows of no height) and ask for a page its rows do not need.
        flickable.ensurePolished()
        const offset = flickable.contentY - flickable.originY + flickable.topMargin
        const maxOffset = Math.max(0, flickable.contentHeight + flickable.topMargin + flickable.bottomMargin
                                      - flickable.height)
        for (let i = 0; i < models.length; ++i) {
            if (models[i])
                models[i].viewMoved(offset, maxOffset, shortListShare)
        }
    }

    function scheduleReport(): void {
        // Qt.callLater is a function, which 6.4's qmllint takes for a property.
        Qt.callLater(paging.reportView) // qmllint disable type
    }

    onModelsChanged: scheduleReport()
    onActiveChanged: scheduleReport()
    onFlickableChanged: scheduleReport()

    Connections {
        target: paging.flickable
        function onContentYChanged(): void { paging.scheduleReport() }
        function onContentHeightChanged(): void { paging.scheduleReport() }
        function onHeightChanged(): void { paging.scheduleReport() }
        function onVisibleChanged(): void { paging.scheduleReport() }
        function onDragEnded(): void { if (paging.refreshArmed) paging.refreshRequested() }
    }

    Instantiator {
        model: paging.models
        delegate: Connections {
            required property var modelData
            target: modelData
            function onPagingChanged(): void { paging.scheduleReport() }
            function onCountChanged(): void { paging.scheduleReport() }
        }
    }
}
