import QtQuick
import QtQuick.Controls
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer, so the screens
// keep their lists' footer here, where it reads what it shows through its view.

// A catalogue list of cards loaded page by page (`pagedModel`, also its model), with a row
// at its foot that spins while the next page loads.
PagedListView {
    id: list

    anchors.leftMargin: Metrics.spaceXl
    anchors.rightMargin: Metrics.spaceXl
    clip: true
    topMargin: Metrics.spaceXs
    model: list.pagedModel
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    footer: Item {
        id: foot
        readonly property PagedListModel paged: (foot.ListView.view as PagedListView).pagedModel
        readonly property bool loadingMore: foot.paged !== null && foot.paged.isLoadingMore
        width: foot.ListView.view.width
        height: foot.loadingMore ? 56 : 0
        BusyIndicator {
            objectName: "moreSpinner"
            anchors.centerIn: parent
            running: foot.loadingMore
            visible: running
        }
    }
}
