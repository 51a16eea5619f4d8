import QtQuick
import QtQuick.Controls
import Ovik

// The refresh action of a content page: disabled while its list loads, its arrow turned
// once around while loading and back when done.
ToolButton {
    id: button

    property bool busy: false
    property color tint: FolderTheme.accent

    objectName: "refreshButton"
    enabled: !busy
    ToolTip.visible: hovered
    ToolTip.text: "Refresh"

    contentItem: Item {
        implicitWidth: 22
        implicitHeight: 22
        BrowsingIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "refresh"
            color: button.enabled ? button.tint : Metrics.tint(button.tint, 0.45)
        }
    }

    onBusyChanged: turn.restart()

    // Turns the content (the arrow, centred in it) about its centre.
    NumberAnimation {
        id: turn
        target: button.contentItem
        property: "rotation"
        to: button.busy ? 360 : 0
        duration: 1000
        easing.type: Easing.InOutCubic
    }
}
