import QtQuick
import Ovik

// A question text or passage with its character ranges applied; plain text when it has none.
Text {
    property string content
    property wordFormattingRanges ranges

    readonly property string formatted: QuestionFormatting.richText(content, ranges)

    text: formatted !== "" ? formatted : content
    textFormat: formatted !== "" ? Text.RichText : Text.PlainText
    wrapMode: Text.Wrap
    lineHeight: 1.55
    color: AuthoringTheme.text
}
