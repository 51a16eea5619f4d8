import QtQuick
import QtQuick.Controls
import Ovik

// The folders of a folder list page: a spinner while the first page loads, the folders page
// by page with a spinner under them while the next page loads, or the panel of a list with
// no folder. The page gives the folders' list and the card of a folder.
Item {
    id: area

    property bool showSpinner
    property bool showList
    property bool showEmpty
    property alias folders: folderList.pagedModel
    property alias loadingMore: folderList.loadingMore
    property alias delegate: folderList.delegate
    property alias list: folderList
    property string emptyMessage

    signal retry()

    BusyIndicator {
        objectName: "listSpinner"
        anchors.centerIn: parent
        visible: area.showSpinner
        running: visible
    }

    BrowsingPagedList {
        id: folderList
        objectName: "folderList"
        anchors.fill: parent
        visible: area.showList
        // Hidden while no row is shown, it still pages on to find rows to show.
        pagingActive: area.visible
    }

    BrowsingEmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        visible: area.showEmpty
        iconName: "folderOff"
        title: "No folders available"
        message: area.emptyMessage
        onRetry: area.retry()
    }
}
