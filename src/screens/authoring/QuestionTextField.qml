import QtQuick
import QtQuick.Controls
import Ovik

// A one-line input of the editor, in the editor's field box, with an optional leading icon.
TextField {
    id: field

    property string glyph

    leftPadding: glyph !== "" ? 16 + 17 + 10 : 16
    rightPadding: Metrics.spaceXl
    topPadding: Metrics.spaceLx
    bottomPadding: Metrics.spaceLx
    font.pixelSize: Metrics.fontM
    color: AuthoringTheme.text
    placeholderTextColor: AuthoringTheme.hint
    selectByMouse: true

    background: QuestionFieldBackground {
        implicitHeight: 48
        focused: field.activeFocus
        AppIcon {
            visible: field.glyph !== ""
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 17
            height: 17
            name: field.glyph
            color: AuthoringTheme.hint
        }
    }
}
