import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The round icon of a catalogue sheet: what the sheet shows in the circle, a camera badge
// at its foot and a caption under it. The circle is a button: a tap on it, or Return or
// Space on it, asks for a new icon.
ColumnLayout {
    id: picker

    // Whether an icon has been picked in this sheet.
    required property bool picked
    default property alias face: circle.data
    readonly property alias circle: circle

    signal tapped()

    Layout.alignment: Qt.AlignHCenter
    spacing: Metrics.spaceM

    CardButton {
        id: circle
        objectName: "iconButton"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 90
        implicitHeight: 90
        focusRadius: width / 2
        text: caption.text
        onActivated: picker.tapped()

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
    }
    Label {
        id: caption
        objectName: "iconCaption"
        Layout.alignment: Qt.AlignHCenter
        text: picker.picked ? "Tap to change icon" : "Tap to upload icon"
        color: FolderTheme.textSecondary
        font.pixelSize: Metrics.fontSm
    }
}
