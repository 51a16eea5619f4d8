pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The administrator's list of all folders: the total and a refresh button, a search field,
// the folder cards loaded page by page as the list scrolls, and the "New Folder" button.
// Everything shown comes from the folder list view model that the dashboard made for it.
Page {
    id: page
    objectName: "FolderManagementScreen"

    // Made for this screen alone; released with it.
    required property UpdatedFolderViewModel viewModel

    function showAddSheet(): void {
        openSheet(null)
    }

    function openSheet(folder): void {
        const sheet = folderSheet.createObject(page, {
            viewModel: page.viewModel,
            folder: folder,
            submitAction: (name, icon) => page.submitFolder(folder, name, icon)
        }) as T.Popup
        sheet.open()
    }

    // The sheet's submit: store the form, create or rename, then load page 1 once more;
    // resolves with whether the backend accepted the change.
    function submitFolder(folder, name: string, icon): var {
        const vm = page.viewModel
        vm.setFields(name, icon)
        return new Promise(resolve => {
            const change = folder === null ? vm.addFolder(page) : vm.editFolder(page, folder)
            change.then(accepted => vm.fetchFolders(page).then(() => resolve(accepted === true)))
        })
    }

    function confirmDelete(folder): void {
        deleteDialog.item = folder
        deleteDialog.open()
    }

    function openFolder(folder): void {
        Navigation.push(page, "FolderDetailScreen", { folder: folder })
    }

    ScreenScope { owned: page.viewModel }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(() => { // qmllint disable type
        page.viewModel.fetchFolders(page)
        fab.scale = 1
    })

    background: Rectangle { color: FolderTheme.pageBackground }

    header: FolderHeader {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        FolderSearchBar {
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
            Layout.topMargin: Metrics.spaceL
        }
        Item { implicitHeight: 8 }
        FolderList {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    RoundButton {
        id: fab
        objectName: "newFolderButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Metrics.spaceXxl
        scale: 0
        radius: Metrics.radiusXl
        height: 52
        padding: 18
        Material.background: FolderTheme.accent
        Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutElastic } }
        contentItem: RowLayout {
            spacing: Metrics.spaceM
            AppIcon { name: "newFolder"; color: "white"; implicitWidth: 20; implicitHeight: 20 }
            Label { text: "New Folder"; color: "white"; font.bold: true; font.pixelSize: Metrics.fontM }
        }
        onClicked: page.showAddSheet()
    }

    component FolderHeader: CatalogueHeader {
        screen: page
        endMargin: Metrics.spaceM
        title: "Folders"
        titleFont.pixelSize: Metrics.fontXxl
        subtitle: CatalogueText.foldersTotalText(page.viewModel.totalText)
        subtitleName: "folderTotal"
        RefreshButton {}
    }

    component RefreshButton: ToolButton {
        id: refresh
        objectName: "refreshButton"
        readonly property bool loading: page.viewModel.isLoading
        enabled: !loading
        ToolTip.text: "Refresh"
        ToolTip.visible: hovered
        contentItem: AppIcon {
            name: "refresh"
            color: FolderTheme.accent
            rotation: refresh.loading ? 360 : 0
            Behavior on rotation { NumberAnimation { duration: 1000 } }
        }
        onClicked: page.viewModel.fetchFolders(page)
    }

    component FolderSearchBar: Item {
        implicitHeight: 48
        FolderSearchDecoration {
            anchors.fill: parent
            focused: searchField.activeFocus
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceLx
            anchors.rightMargin: Metrics.spaceS
            spacing: Metrics.spaceM
            AppIcon { name: "search"; color: FolderTheme.textSecondary; implicitWidth: 20; implicitHeight: 20 }
            TextField {
                id: searchField
                objectName: "folderSearch"
                maximumLength: SearchTerm.MaxChars
                Layout.fillWidth: true
                placeholderText: "Search folders…"
                background: null
                selectByMouse: true
                onTextChanged: page.viewModel.searchFolders(text)
            }
            ToolButton {
                objectName: "clearSearch"
                visible: searchField.text !== ""
                contentItem: AppIcon { name: "close"; color: FolderTheme.textSecondary; implicitWidth: 18; implicitHeight: 18 }
                onClicked: searchField.clear()
            }
        }
    }

    component FolderList: Item {
        id: area
        readonly property PagedListModel folders: page.viewModel.filteredFolders

        BusyIndicator {
            objectName: "listSpinner"
            anchors.centerIn: parent
            visible: running
            running: page.viewModel.isLoading && list.count === 0
        }

        FolderEmptyState {
            anchors.centerIn: parent
            visible: !page.viewModel.isLoading && list.count === 0
        }

        CatalogueList {
            id: list
            objectName: "folderList"
            anchors.fill: parent
            spacing: Metrics.spaceL
            // The floating button never covers the last card.
            bottomMargin: 100
            pagedModel: area.folders

            delegate: FolderCard {
                width: ListView.view.width
            }
        }
    }

    component FolderEmptyState: ColumnLayout {
        objectName: "emptyState"
        spacing: Metrics.spaceMl
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 84
            implicitHeight: 84
            radius: 42
            color: FolderTheme.sheetIconColor
            AppIcon { anchors.centerIn: parent; name: "folderOpen"; color: FolderTheme.accent; width: 40; height: 40 }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "No folders found"
            font.pixelSize: Metrics.fontLx
            font.bold: true
            color: FolderTheme.textPrimary
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Try a different search or create a new folder."
            color: FolderTheme.textSecondary
        }
    }

    component FolderCard: CatalogueCard {
        id: card
        required property var record

        objectName: "folderCard"
        text: CatalogueText.displayName(card.record.name)
        // Once the folder's screen is on its way, a second click opens nothing more.
        busy: page.StackView.status !== StackView.Active
        onActivated: page.openFolder(card.record)
        implicitHeight: 80
        menuButtonName: "folderMenuButton"
        menuButtonLabel: "Folder actions"
        actions: Component {
            ButtonMenu {
                objectName: "folderMenu"
                MenuItem {
                    objectName: "editItem"
                    text: "Edit"
                    onTriggered: page.openSheet(card.record)
                }
                DeleteMenuItem { onTriggered: page.confirmDelete(card.record) }
            }
        }

        FolderIconBox { iconPath: card.record.icon_path }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceXs
            CatalogueCardTitle {
                objectName: "folderName"
                text: CatalogueText.displayName(card.record.name)
                font.pixelSize: Metrics.fontL
            }
            RowLayout {
                spacing: Metrics.spaceXs
                AppIcon { name: "file"; color: FolderTheme.textSecondary; implicitWidth: 14; implicitHeight: 14; strokeWidth: 1.6 }
                Label {
                    objectName: "folderCount"
                    text: CatalogueText.folderCardCount(card.record.file_count)
                    font.pixelSize: Metrics.fontSm
                    color: FolderTheme.textSecondary
                }
            }
        }
    }

    component FolderIconBox: FolderIconContainer {
        id: box
        required property var iconPath
        readonly property url source: CatalogueText.sessionIcon(iconPath)

        implicitWidth: 52
        implicitHeight: 52
        masked: picture.status === Image.Ready

        Image {
            id: picture
            anchors.fill: parent
            source: box.source
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 104
            sourceSize.height: 104
            visible: status === Image.Ready
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: picture.status === Image.Loading
            visible: running
        }
        AppIcon {
            objectName: "fallbackIcon"
            anchors.centerIn: parent
            width: 26
            height: 26
            name: "folder"
            color: FolderTheme.accent
            visible: picture.status === Image.Null || picture.status === Image.Error
        }
    }

    DeleteDialog {
        id: deleteDialog
        title: "Delete Folder"
        message: deleteDialog.item === null ? "" : CatalogueText.deleteQuestion(deleteDialog.item.name, "this folder")
        onConfirmed: page.viewModel.deleteFolder(page, deleteDialog.item)
    }

    Component {
        id: folderSheet
        FolderFormSheet {
            onClosed: destroyWhenIdle()
        }
    }
}
