pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The bottom sheet of the user screens: a white panel with rounded top corners that takes
// the height its content needs (up to the whole window, scrolling beyond), a drag handle,
// and a heading of an icon in a tinted box and a title. Made for one opening: it goes
// when it has closed.
Drawer {
    id: sheet

    property string title
    property string iconName
    default property alias content: column.data

    edge: Qt.BottomEdge
    width: parent ? parent.width : 400
    height: Math.min(column.implicitHeight + 48, parent ? parent.height : 800)
    // Opened by its screen, never by dragging from the window's edge.
    dragMargin: 0
    modal: true
    focus: true

    background: Rectangle {
        color: "white"
        radius: Metrics.radiusSheet
        // Square bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Metrics.radiusSheet
            color: "white"
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(20, (scroller.width - width) / 2)
            y: 14
            width: Math.min(scroller.width - 40, 560)
            spacing: Metrics.spaceXl

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 40
                height: 4
                radius: 2
                color: UMTheme.sheetHandle
            }

            RowLayout {
                spacing: Metrics.spaceL
                Rectangle {
                    width: 40
                    height: 40
                    radius: Metrics.radiusMl
                    color: UMTheme.sheetIconFill
                    AppIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: sheet.iconName
                        color: UMTheme.accent
                    }
                }
                Label {
                    objectName: "sheetTitle"
                    text: sheet.title
                    font.pixelSize: Metrics.fontXlx
                    font.bold: true
                    color: UMTheme.darkText
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
            }
        }
    }
}
