import QtQuick
import Ovik

// A question text or passage with its character ranges applied; plain text when it has none.
// The text takes its width from this holder, never from a layout: a rich text first reports
// the height of its narrowest layout (a word a line), and a layout that sized it by that
// keeps the tall height after widening it, which left a wide blank under the text.
Item {
    id: holder

    property string content
    property wordFormattingRanges ranges
    property alias font: label.font
    property alias text: label.text
    property alias textFormat: label.textFormat
    property alias contentHeight: label.contentHeight
    property alias lineHeight: label.lineHeight

    readonly property string formatted: QuestionFormatting.richText(content, ranges)

    implicitWidth: label.implicitWidth
    implicitHeight: label.height

    Text {
        id: label
        width: holder.width
        text: holder.formatted !== "" ? holder.formatted : holder.content
        textFormat: holder.formatted !== "" ? Text.RichText : Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.55
        color: AuthoringTheme.text
    }
}
