import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A page's heading row: the back button the page puts in `back`, the title with a line
// under it, and whatever the page adds after them (a refresh button, a badge). The title
// column takes the row's free width, so what follows sits at the far end. The page gives
// the texts their sizes and colours.
RowLayout {
    id: header

    property string title
    property string subtitle
    property string titleName
    property string subtitleName
    property color titleColor
    property color subtitleColor
    property alias titleFont: titleLabel.font
    property alias subtitleFont: subtitleLabel.font
    property alias subtitleVisible: subtitleLabel.visible
    // The gap between the title and its line, and the indent of both from the back button.
    property int lineSpacing: Metrics.spaceXxs
    property int textIndent: 0
    property bool backVisible: true
    property alias back: backSlot.data
    default property alias trailing: trailingSlot.data

    RowLayout {
        id: backSlot
        visible: header.backVisible
        spacing: 0
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: header.textIndent
        spacing: header.lineSpacing
        Label {
            id: titleLabel
            objectName: header.titleName
            Layout.fillWidth: true
            text: header.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.bold: true
            color: header.titleColor
        }
        Label {
            id: subtitleLabel
            objectName: header.subtitleName
            Layout.fillWidth: true
            text: header.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: header.subtitleColor
        }
    }

    RowLayout {
        id: trailingSlot
        visible: children.length > 0
        spacing: header.spacing
    }
}
