import QtQuick
import QtQuick.Controls
import Ovik

// A multi-line input of the editor, growing up to maxLines lines and scrolling beyond.
ScrollView {
    id: view

    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias area: area
    property string glyph
    property int maxLines: 3

    signal edited(string text)

    implicitHeight: Math.min(area.implicitHeight,
                             area.topPadding + area.bottomPadding + maxLines * fontMetrics.lineSpacing + 2)
    clip: true
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    FontMetrics {
        id: fontMetrics
        font: area.font
    }

    TextArea {
        id: area

        leftPadding: view.glyph !== "" ? 16 + 17 + 10 : 16
        rightPadding: Metrics.spaceXl
        topPadding: Metrics.spaceLx
        bottomPadding: Metrics.spaceLx
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        font.pixelSize: Metrics.fontM
        color: AuthoringTheme.text
        placeholderTextColor: AuthoringTheme.hint
        selectByMouse: true
        onTextChanged: view.edited(text)

        background: QuestionFieldBackground {
            focused: area.activeFocus
            AppIcon {
                visible: view.glyph !== ""
                x: 16
                y: 15
                width: 17
                height: 17
                name: view.glyph
                color: AuthoringTheme.hint
            }
        }
    }
}
