import QtQuick
import Ovik

// A question text or passage with its character ranges applied; plain text when it has none.
// The text takes its width from this holder, never from a layout, and its height from its
// laid-out content: a rich text first reports the height of its narrowest layout (a word a
// line) and keeps that implicit height after it is widened, which left a wide blank under
// the text of cards made while the list scrolled.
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
    implicitHeight: label.contentHeight

    Text {
        id: label
        width: holder.width
        height: contentHeight
        text: holder.formatted !== "" ? holder.formatted : holder.content
        textFormat: holder.formatted !== "" ? Text.RichText : Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.55
        font.family: AuthoringTheme.textFamily
        color: AuthoringTheme.text
    }
}
