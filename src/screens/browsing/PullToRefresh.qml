import QtQuick
import QtQuick.Controls
import Ovik

// Pull-to-refresh over a list: pulling it down past its top by `threshold` and letting go
// runs `refresh`, a function giving a task; the indicator stays until that task is done.
Item {
    id: pull

    required property Flickable flickable
    // Gives a QmlTask (or nothing) when called.
    property var refresh
    property real threshold: 70
    property bool refreshing: false
    property bool armed: false

    signal triggered()

    anchors.top: flickable.top
    anchors.horizontalCenter: flickable.horizontalCenter
    width: 40
    height: 40
    z: 10

    function start(): void {
        if (refreshing || !refresh)
            return
        refreshing = true
        triggered()
        const task = refresh()
        if (task && task.then)
            task.then(function() { pull.refreshing = false })
        else
            refreshing = false
    }

    Connections {
        target: pull.flickable
        function onVerticalOvershootChanged() {
            if (pull.flickable.dragging && pull.flickable.verticalOvershoot < -pull.threshold)
                pull.armed = true
        }
        function onDraggingChanged() {
            if (!pull.flickable.dragging && pull.armed) {
                pull.armed = false
                pull.start()
            }
        }
    }

    Rectangle {
        objectName: "pullIndicator"
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: FolderTheme.cardColor
        border.color: FolderTheme.cardBorder
        visible: pull.refreshing || pull.armed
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
