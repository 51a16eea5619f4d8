pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Ovik

// The pale blue rounded box of a folder or quiz-set icon; its content (children) is
// clipped to the rounded shape while `masked`. The clip is an offscreen layer: a card that
// shows no picture (only a symbol well inside the box) leaves it off.
Item {
    id: box

    default property alias content: inner.data
    property int radius: Metrics.radiusLx
    property bool masked: true

    implicitWidth: 52
    implicitHeight: 52

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: box.radius
        color: FolderTheme.iconContainerColor
    }

    Item {
        id: inner
        anchors.fill: parent
        layer.enabled: box.masked
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: inner.width
                height: inner.height
                radius: box.radius
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: box.radius
        color: "transparent"
        border.color: FolderTheme.iconContainerBorder
        border.width: FolderTheme.iconContainerBorderWidth
    }
}
