import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The round icon of a catalogue sheet: what the sheet shows in the circle, a camera badge
// at its foot and a caption under it. A tap anywhere on the circle asks for a new icon.
ColumnLayout {
    id: picker

    // Whether an icon has been picked in this sheet.
    required property bool picked
    default property alias face: circle.data
    readonly property alias circle: circle

    signal tapped()

    Layout.alignment: Qt.AlignHCenter
    spacing: Metrics.spaceM

    Item {
        id: circle
        objectName: "iconArea"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 90
        implicitHeight: 90

        Rectangle {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            z: 1
            width: 28
            height: 28
            radius: Metrics.radiusLx
            color: FolderTheme.accent
            border.color: "white"
            border.width: 2
            AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "camera"; color: "white" }
        }
        MouseArea {
            objectName: "iconButton"
            anchors.fill: parent
            z: 1
            onClicked: picker.tapped()
        }
    }
    Label {
        objectName: "iconCaption"
        Layout.alignment: Qt.AlignHCenter
        text: picker.picked ? "Tap to change icon" : "Tap to upload icon"
        color: FolderTheme.textSecondary
        font.pixelSize: Metrics.fontSm
    }
}
