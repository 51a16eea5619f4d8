import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// What the user list shows when it holds nobody.
ColumnLayout {
    objectName: "emptyState"
    spacing: Metrics.spaceMl

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        width: 84
        height: 84
        radius: 42
        color: Metrics.tint(UMTheme.accent, 0.08)
        AppIcon { anchors.centerIn: parent; width: 40; height: 40; name: "users"; color: UMTheme.accent }
    }
    Label {
        text: "No users found"
        font.pixelSize: Metrics.fontXl
        font.bold: true
        color: UMTheme.darkText
        horizontalAlignment: Text.AlignHCenter
        Layout.fillWidth: true
    }
    Label {
        text: "Try a different search or add a new user."
        font.pixelSize: Metrics.fontM
        color: UMTheme.mutedText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
