import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A bottom sheet over the whole window: a white panel with rounded top corners that takes
// the height its content needs (up to the window's, scrolling beyond), a drag handle, and a
// heading of an icon in a tinted box (none without an icon name), the title, an optional
// line under it and whatever the sheet adds at the heading's end (a close button). What the
// sheet declares goes under the heading, in one column at most `maxBodyWidth` wide, kept
// `sideInset` from the sheet's sides; what is not a row of it (a file picker, a snack bar)
// goes in `extras`, over the whole sheet. The sheet gives the colours.
// It is modal and takes the focus, giving it to `initialFocus` (its first field) once open.
// One opening sends at most one change: a sheet's send asks `beginSend()` first, which says
// no while one is on its way or after one went through, and reports with `endSend(done)`; a
// refused send may be made again.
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
    // The gap between the column's rows, and the heading's margins at its two ends.
    property int bodySpacing: Metrics.spaceXl
    property int headingLeftMargin: Metrics.spaceXxl
    property int headingRightMargin: Metrics.spaceXxl
    // The column's widest, its least distance from the sheet's sides, the room above the
    // handle and under the last row.
    property int maxBodyWidth: 640
    property int sideInset: 0
    property int handleTopMargin: Metrics.spaceMl
    property int bottomSpace: 24
    property size handleSize: Qt.size(44, 5)
    property int iconSize: 24
    property int titleSize: Metrics.fontXlx
    property bool centredTitle: false
    property int panelRadius: Metrics.radiusSheet
    default property alias content: body.data
    property alias headingEnd: headingEndSlot.data
    property alias extras: outside.data
    property Item initialFocus: null
    property bool sending: false
    property bool sent: false

    function beginSend(): bool {
        if (sheet.sending || sheet.sent)
            return false
        sheet.sending = true
        return true
    }
    function endSend(done: bool): void {
        sheet.sending = false
        sheet.sent = done
    }

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    focus: true
    onAboutToShow: {
        sheet.sending = false
        sheet.sent = false
    }
    onOpened: {
        if (sheet.initialFocus)
            sheet.initialFocus.forceActiveFocus()
    }
    width: parent ? parent.width : 400
    height: Math.min(body.implicitHeight + sheet.bottomSpace, parent ? parent.height : 800)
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
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + sheet.bottomSpace
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: Math.min(scroller.width - 2 * sheet.sideInset, sheet.maxBodyWidth)
            x: Math.max(sheet.sideInset, (scroller.width - width) / 2)
            spacing: sheet.bodySpacing

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: sheet.handleTopMargin
                implicitWidth: sheet.handleSize.width
                implicitHeight: sheet.handleSize.height
                radius: Math.ceil(sheet.handleSize.height / 2)
                color: sheet.handleColor
            }

            RowLayout {
                Layout.fillWidth: true
                // A centred title does not fill: the heading keeps its own width, centred.
                Layout.alignment: sheet.centredTitle ? Qt.AlignHCenter : Qt.AlignLeft
                Layout.leftMargin: sheet.headingLeftMargin
                Layout.rightMargin: sheet.headingRightMargin
                spacing: Metrics.spaceL
                Rectangle {
                    visible: sheet.iconName !== ""
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: Metrics.radiusMl
                    color: sheet.iconFill
                    AppIcon {
                        anchors.centerIn: parent
                        width: sheet.iconSize
                        height: sheet.iconSize
                        name: sheet.iconName
                        color: sheet.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "sheetTitle"
                        Layout.fillWidth: !sheet.centredTitle
                        text: sheet.title
                        elide: Text.ElideRight
                        font.pixelSize: sheet.titleSize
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
