import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A bottom sheet over the whole window: a white panel with rounded top corners that takes
// the height its content needs (up to the window's, scrolling beyond), a drag handle, and a
// heading of an icon in a tinted box, the title, an optional line under it and whatever the
// sheet adds at the heading's end (a close button). What the sheet declares goes under the
// heading, in one column at most 640 wide; what is not a row of it (a file picker, a snack
// bar) goes in `extras`, over the whole sheet. The sheet gives the colours.
Drawer {
    id: sheet

    property string title
    property string subtitle
    property string subtitleName
    property string iconName
    property color accent
    property color iconFill
    property color handleColor
    property color titleColor
    property color subtitleColor
    // The gap between the column's rows, and the heading's margin at its right end.
    property int bodySpacing: Metrics.spaceXl
    property int headingRightMargin: Metrics.spaceXxl
    readonly property int panelRadius: Metrics.radiusSheet
    default property alias content: body.data
    property alias headingEnd: headingEndSlot.data
    property alias extras: outside.data

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 400
    height: Math.min(body.implicitHeight + 24, parent ? parent.height : 800)
    padding: 0
    // White, the top corners rounded, the bottom ones square (a rounded rectangle whose
    // lower half a square one covers).
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: sheet.panelRadius
            color: "white"
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(parent.height, sheet.panelRadius)
            color: "white"
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            width: Math.min(parent.width, 640)
            x: (parent.width - width) / 2
            spacing: sheet.bodySpacing

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Metrics.spaceMl
                implicitWidth: 44
                implicitHeight: 5
                radius: 3
                color: sheet.handleColor
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: Metrics.spaceXxl
                Layout.rightMargin: sheet.headingRightMargin
                spacing: Metrics.spaceL
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: Metrics.radiusMl
                    color: sheet.iconFill
                    AppIcon { anchors.centerIn: parent; name: sheet.iconName; color: sheet.accent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "sheetTitle"
                        Layout.fillWidth: true
                        text: sheet.title
                        font.pixelSize: Metrics.fontXlx
                        font.bold: true
                        color: sheet.titleColor
                    }
                    Label {
                        objectName: sheet.subtitleName
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: sheet.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: sheet.subtitleColor
                    }
                }
                RowLayout {
                    id: headingEndSlot
                    visible: children.length > 0
                    spacing: 0
                }
            }
        }
    }

    Item {
        id: outside
        anchors.fill: parent
    }
}
