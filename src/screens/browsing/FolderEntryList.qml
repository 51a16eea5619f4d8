import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The list of one tab of a folder's page: for a learner a legend over the entries with the
// counts of those that are accessible and those that are locked, and a spinner under them
// while the next page loads. The header and footer read the view, not the file: Qt 6.4
// cannot make a header or footer that is bound to the file it is written in.
ListView {
    property bool isAdmin
    property int grantedCount
    property int lockedCount
    property bool loadingMore

    objectName: "entryList"
    clip: true
    spacing: Metrics.spaceMl

    header: Item {
        id: header
        readonly property FolderEntryList list: ListView.view as FolderEntryList

        width: list ? list.width : 0
        height: legend.visible ? legend.implicitHeight + 12 : 0
        // The legend comes and goes with the entries (a refresh empties the list
        // first). A list that was at its top stays at its top, legend in view, instead
        // of keeping an offset that now lies below the grown header.
        function keepTop(): void {
            if (list && !list.moving && list.contentY <= list.originY + height)
                list.positionViewAtBeginning()
        }
        // Qt.callLater is a function, which 6.4's qmllint takes for a property.
        onHeightChanged: Qt.callLater(keepTop) // qmllint disable type
        RowLayout {
            id: legend
            objectName: "legendRow"
            visible: header.list !== null && !header.list.isAdmin && header.list.count > 0
            spacing: Metrics.spaceM
            LegendChip {
                objectName: "grantedChip"
                colour: BrowsingTheme.granted
                label: (header.list ? header.list.grantedCount : 0) + " accessible"
            }
            LegendChip {
                objectName: "lockedChip"
                colour: BrowsingTheme.locked
                label: (header.list ? header.list.lockedCount : 0) + " locked"
            }
        }
    }

    footer: BrowsingListFooter { shown: (ListView.view as FolderEntryList)?.loadingMore ?? false }

    component LegendChip: Rectangle {
        id: chip
        property color colour
        property string label

        implicitWidth: chipRow.implicitWidth + 20
        implicitHeight: 26
        radius: 13
        color: Metrics.tint(colour, 0.10)
        border.color: Metrics.tint(colour, 0.30)
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: Metrics.spaceS
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: Metrics.radiusXs
                color: chip.colour
            }
            Label {
                objectName: "chipLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                color: chip.colour
                font.pixelSize: Metrics.fontS
                font.bold: true
            }
        }
    }
}
