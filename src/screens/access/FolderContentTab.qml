pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The folders of the catalogue, each leading to the screen that sets who may open its
// files and quiz sets. The list is the application-wide folder list, loaded again from its
// first page when the tab first shows.
Item {
    id: tab
    objectName: "FolderContentTab"

    required property AccessControlViewModel accessViewModel
    // The page holding the tab is the stack's current one: a card opens its folder only then,
    // so a double click opens it once.
    property bool shownOnTop: true
    readonly property UpdatedFolderViewModel folders: ViewModels.updatedFolder
    readonly property PagedListModel shown: folders.filteredFolders

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(() => tab.folders.fetchFolders(tab)) // qmllint disable type

    function openFolder(record: var): void {
        Navigation.push(tab, "FolderContentDetailScreen", { folder: record, accessViewModel: tab.accessViewModel })
    }

    component FolderAccessCard: Item {
        id: card
        required property int index
        required property var record
        objectName: "folderCard_" + index
        width: ListView.view ? ListView.view.width : 400
        height: 86
        opacity: 0
        transform: Translate { id: rise; y: 16 }
        ParallelAnimation {
            running: true
            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: UMTheme.entranceMs(200, 35, card.index, 8); easing.type: Easing.OutCubic }
            NumberAnimation { target: rise; property: "y"; from: 16; to: 0; duration: UMTheme.entranceMs(200, 35, card.index, 8); easing.type: Easing.OutCubic }
        }

        CardButton {
            id: face
            objectName: "folderCardArea"
            anchors.fill: parent
            anchors.bottomMargin: Metrics.spaceL
            text: folderName.text
            busy: !tab.shownOnTop
            onActivated: tab.openFolder(card.record)
            focusRadius: Metrics.radiusXl
            background: FolderCardDecoration {}
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceLx
                anchors.rightMargin: Metrics.spaceLx
                spacing: Metrics.spaceLx
                AccessIconBox {
                    width: 50
                    height: 50
                    iconPath: card.record.icon_path === undefined || card.record.icon_path === null ? "" : card.record.icon_path
                    fallbackIcon: "folder"
                    folderStyle: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Metrics.spaceXs
                    Label {
                        id: folderName
                        objectName: "folderName"
                        text: card.record.name === undefined || card.record.name === null ? "Unnamed Folder" : CatalogueText.displayName(card.record.name)
                        textFormat: Text.PlainText
                        font.pixelSize: Metrics.fontL
                        font.bold: true
                        color: UMTheme.darkText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        spacing: Metrics.spaceS
                        Rectangle { width: 6; height: 6; radius: 3; color: UMTheme.accent }
                        Label { text: "Tap to manage files & quiz sets"; font.pixelSize: Metrics.fontS; color: UMTheme.mutedText }
                    }
                }
                AppIcon { width: 20; height: 20; name: "chevronRight"; color: UMTheme.mutedText }
            }
        }
    }

    BusyIndicator {
        objectName: "foldersSpinner"
        anchors.centerIn: parent
        visible: tab.folders.isLoading && tab.shown.count === 0
        running: visible
    }

    ColumnLayout {
        objectName: "foldersEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: !tab.folders.isLoading && tab.shown.count === 0
        spacing: Metrics.spaceMl
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 80
            height: 80
            radius: 40
            color: Metrics.tint(UMTheme.accent, 0.1)
            AppIcon { anchors.centerIn: parent; width: 38; height: 38; name: "folderOpen"; color: UMTheme.accent }
        }
        Label {
            text: "No folders found"
            font.pixelSize: Metrics.fontLx
            font.bold: true
            color: UMTheme.darkText
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            text: "Create folders to manage access control."
            font.pixelSize: Metrics.fontSm
            color: UMTheme.mutedText
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }

    FolderAccessList {
        id: list
        objectName: "folderList"
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        visible: tab.shown.count > 0
        clip: true
        pagedModel: tab.shown
        // Pull down past the top to load page 1 again.
        refreshThreshold: 70
        onRefreshRequested: tab.folders.fetchFolders(tab)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: FolderAccessCard {}
    }

    // The list's foot while a later page loads.
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Metrics.spaceM
        width: 32
        height: 32
        visible: tab.folders.isFetchingMore
        running: visible
    }
}
