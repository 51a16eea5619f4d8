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
        radius: AuthoringTheme.radiusSmall
        color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, button.hovered ? 0.14 : 0.08)
        border.width: 1
        border.color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.22)
    }
    contentItem: Item {
        RowLayout {
            anchors.centerIn: parent
            spacing: 6
            QuestionIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                glyph: button.glyph
                color: button.tint
            }
            Label {
                text: button.text
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: button.tint
            }
        }
    }
}
