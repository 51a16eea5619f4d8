import QtQuick
import QtQuick.Controls
import Ovik

// A 36 by 36 white square with a thin border and a grey icon: the page's back button and
// the dialog's close button.
AbstractButton {
    id: button

    property string glyph

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true

    background: Rectangle {
        radius: Metrics.radiusM
        color: button.hovered ? AuthoringTheme.fieldFill : "white"
        border.width: 1
        border.color: AuthoringTheme.border
    }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            width: 16
            height: 16
            name: button.glyph
            color: AuthoringTheme.textMuted
        }
    }
}
