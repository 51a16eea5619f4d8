import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView header, so the folder
// tab keeps its list's header here, where it reads what it shows through its view.

// The folders of the access-type editor, page by page (`pagedModel`, also its model), under
// a heading with their number.
PagedListView {
    id: list

    model: list.pagedModel
    header: RowLayout {
        id: heading
        readonly property PagedListModel paged: (heading.ListView.view as PagedListView).pagedModel
        width: heading.ListView.view.width
        height: 64
        ColumnLayout {
            spacing: Metrics.spaceXxs
            Layout.fillWidth: true
            Label { text: "Folders"; font.pixelSize: Metrics.fontTitle; font.bold: true; color: UMTheme.darkText }
            Label { text: "Select a folder to manage access"; font.pixelSize: Metrics.fontSm; color: UMTheme.mutedText }
        }
        Rectangle {
            implicitWidth: folderCount.implicitWidth + 20
            implicitHeight: 26
            radius: 13
            color: Metrics.tint(UMTheme.accent, 0.12)
            Label {
                id: folderCount
                objectName: "folderCount"
                anchors.centerIn: parent
                text: heading.paged !== null ? heading.paged.count : 0
                font.pixelSize: Metrics.fontS
                font.bold: true
                color: UMTheme.accent
            }
        }
    }
}
