import QtQuick
import Ovik

// The body of a catalogue bottom sheet: white, the top corners rounded, the bottom ones
// square (a rounded rectangle whose lower half a square one covers).
Item {
    id: decoration

    Rectangle {
        anchors.fill: parent
        radius: FolderTheme.sheetTopRadius
        color: FolderTheme.sheetColor
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(parent.height, FolderTheme.sheetTopRadius)
        color: FolderTheme.sheetColor
    }
}
