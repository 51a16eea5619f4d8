import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// The full-width submit button of a form: faded and showing a small progress ring
// instead of its label while its request runs.
Button {
    id: button

    property bool busy: false

    enabled: !busy
    implicitHeight: 54
    highlighted: true
    Material.accent: AppColors.primary
    font.pixelSize: Metrics.fontL
    font.bold: true
    font.capitalization: Font.MixedCase

    contentItem: Item {
        implicitHeight: 24
        Label {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            font: button.font
            color: "white"
        }
        BusyIndicator {
            objectName: "busyRing"
            anchors.centerIn: parent
            visible: button.busy
            running: button.busy
            width: 26
            height: 26
            Material.accent: "white"
        }
    }

    background: Rectangle {
        radius: Metrics.radiusL
        color: AppColors.primary
        opacity: button.enabled ? (button.down ? 0.85 : 1.0) : 0.55
    }
}
