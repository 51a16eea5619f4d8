import QtQuick
import QtQuick.Controls
import Ovik

// The indicator of a pull-to-refresh over a paged view: when the view's PagedScroll reports
// a pull past its threshold let go, it asks for the refresh (`triggered`), whose handler
// starts it and hands its task to `follow`, and it shows its busy ring until that task is done.
Item {
    id: pull

    required property PagedScroll paging
    property bool refreshing: false

    signal triggered()

    anchors.top: paging.flickable.top
    anchors.horizontalCenter: paging.flickable.horizontalCenter
    width: 40
    height: 40
    z: 10

    function start(): void {
        if (refreshing)
            return
        refreshing = true
        triggered()
    }

    // The task of the refresh just asked for (a QmlTask, or nothing when none runs).
    function follow(task: var): void {
        if (task && task.then)
            task.then(function() { pull.refreshing = false })
        else
            refreshing = false
    }

    Connections {
        target: pull.paging
        function onRefreshRequested(): void { pull.start() }
    }

    Rectangle {
        objectName: "pullIndicator"
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: FolderTheme.cardColor
        border.color: FolderTheme.cardBorder
        visible: pull.refreshing || (pull.paging.flickable.dragging && pull.paging.refreshArmed)
        BusyIndicator {
            anchors.centerIn: parent
            width: 26
            height: 26
            running: pull.refreshing
        }
        BrowsingIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: !pull.refreshing
            name: "refresh"
            color: FolderTheme.accent
        }
    }
}
