import QtQuick
import QtQuick.Controls
import Ovik

// The indicator of a pull-to-refresh over a paged view: when the view's PagedScroll reports
// a pull past its threshold let go, it runs `refresh`, a function giving a task, and shows
// its busy ring until that task is done.
Item {
    id: pull

    required property PagedScroll paging
    // Gives a QmlTask (or nothing) when called.
    property var refresh
    property bool refreshing: false

    signal triggered()

    anchors.top: paging.flickable.top
    anchors.horizontalCenter: paging.flickable.horizontalCenter
    width: 40
    height: 40
    z: 10

    function start(): void {
        if (refreshing || !refresh)
            return
        refreshing = true
        triggered()
        // A function held in a var property: 6.4 QML has no property type for one.
        const task = refresh() // qmllint disable type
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
