import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// One of the three attach buttons (Image, Audio, Video), tinted in its kind's colour.
AbstractButton {
    id: button

    property string glyph
    property color tint

    implicitHeight: 38
    hoverEnabled: true

    background: Rectangle {
        radius: Metrics.radiusM
        color: Metrics.tint(button.tint, button.hovered ? 0.14 : 0.08)
        border.width: 1
        border.color: Metrics.tint(button.tint, 0.22)
    }
    contentItem: Item {
        RowLayout {
            anchors.centerIn: parent
            spacing: Metrics.spaceS
            AppIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                name: button.glyph
                color: button.tint
            }
            Label {
                text: button.text
                font.pixelSize: Metrics.fontS
                font.weight: Font.DemiBold
                color: button.tint
            }
        }
    }
}
