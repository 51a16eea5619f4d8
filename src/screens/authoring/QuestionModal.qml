import QtQuick
import QtQuick.Window
import Ovik

// A modal layer over the whole window, under the message banners (so that they stay
// readable above it): it dims what lies below, takes every press, and, when closable,
// closes on a press outside its content or on Escape.
Item {
    id: modal

    property bool open: false
    property color dim: "transparent"
    property bool closeOnOutside: true
    // Layers opened later lie above earlier ones.
    property int stackLevel: 0
    default property alias content: holder.data

    signal dismissed()

    parent: Window.contentItem
    anchors.fill: parent
    z: 900 + stackLevel
    visible: open
    focus: open

    Keys.onEscapePressed: if (modal.closeOnOutside) modal.dismissed()

    Rectangle {
        anchors.fill: parent
        color: modal.dim
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: mouse => {
            if (modal.closeOnOutside && !holder.childAt(mouse.x, mouse.y))
                modal.dismissed()
        }
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
