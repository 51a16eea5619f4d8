pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The files of a folder, page by page with a search field: upload, open, edit, change the
// status of and delete a file.
Item {
    id: tab
    objectName: "FilesTab"

    required property FolderFilesViewModel viewModel
    required property int folderId
    // The screen the tab belongs to: sheets open over it.
    required property Item screen

    function showUploadSheet(): void {
        viewModel.clearSelectedFile()
        openFormSheet(null)
    }

    function showEditSheet(file): void {
        viewModel.clearSelectionOnly()
        viewModel.setFileName(file.name === undefined || file.name === null ? "" : file.name)
        openFormSheet(file)
    }

    function openFormSheet(file): void {
        const sheet = formSheet.createObject(tab.screen, { viewModel: tab.viewModel, folderId: tab.folderId, file: file }) as T.Popup
        sheet.open()
    }

    function showChangeStatusSheet(file): void {
        const sheet = statusSheet.createObject(tab.screen, { viewModel: tab.viewModel, folderId: tab.folderId, file: file }) as T.Popup
        sheet.open()
    }

    function confirmDelete(file): void {
        deleteDialog.item = file
        deleteDialog.open()
    }

    function openFile(file): void {
        downloads.download(file, tab)
    }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(() => tab.viewModel.fetchFiles(tab, tab.folderId, true)) // qmllint disable type

    FileDownloadAction {
        id: downloads
        objectName: "fileDownloads"
        onMessage: (text, tone, durationMs) => tab.screen.snackBar.showTinted(text, downloads.colourOf(tone), durationMs)
    }

    ProgressDialog {
        objectName: "downloadDialog"
        parent: Overlay.overlay
        visible: downloads.isDownloading
        heading: "Downloading…"
        titleColor: FolderTheme.textPrimary
        fileName: downloads.fileLabel
        nameColor: FolderTheme.textSecondary
        detail: downloads.flow.progressShown ? downloads.flow.progressText : ""
        fraction: downloads.flow.progressShown ? downloads.flow.fraction : -1
        nameObjectName: "downloadName"
        cancelObjectName: "cancelDownload"
        onCancelRequested: downloads.cancel()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.spaceM

        CatalogueTabTools {
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
            Layout.topMargin: Metrics.spaceL
            searchName: "fileSearch"
            placeholderText: "Search files…"
            addName: "uploadButton"
            addEnabled: !tab.viewModel.isBusy
            addIcon: "upload"
            addText: "Upload"
            onSearched: text => tab.viewModel.searchFiles(text)
            onAdded: tab.showUploadSheet()
        }

        CatalogueTabList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            listName: "fileList"
            pagedModel: tab.viewModel.filteredFiles
            loading: tab.viewModel.isLoading
            emptyIcon: "folderOpen"
            emptyTitle: "No files found"
            emptyHint: "Tap Upload to add a file."
            delegate: FileCard { width: ListView.view.width }
        }
    }

    // A click, Return or Space opens the file; while its download runs, another opens nothing.
    component FileCard: CatalogueCard {
        id: card
        required property var record
        readonly property var kind: CatalogueText.fileKind(record)
        readonly property var status: CatalogueText.fileStatusBadge(record.status)

        objectName: "fileCard"
        text: CatalogueText.displayName(card.record.name)
        busy: downloads.isDownloading
        onActivated: tab.openFile(card.record)
        implicitHeight: 76
        menuButtonName: "fileMenuButton"
        menuButtonLabel: "File actions"
        actions: Component {
            ButtonMenu {
                objectName: "fileMenu"
                MenuItem { objectName: "openItem"; text: "Open"; onTriggered: tab.openFile(card.record) }
                MenuItem { objectName: "editItem"; text: "Edit"; onTriggered: tab.showEditSheet(card.record) }
                MenuItem {
                    objectName: "statusItem"
                    text: "Change Status"
                    Material.foreground: card.status.color
                    onTriggered: tab.showChangeStatusSheet(card.record)
                }
                DeleteMenuItem { onTriggered: tab.confirmDelete(card.record) }
            }
        }

        FileCardIcon { record: card.record; kind: card.kind }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceS
            CatalogueCardTitle {
                objectName: "fileName"
                text: CatalogueText.displayName(card.record.name)
            }
            RowLayout {
                spacing: Metrics.spaceS
                Layout.fillWidth: true
                Rectangle {
                    radius: Metrics.radiusS
                    color: FolderTheme.iconContainerColor
                    implicitWidth: typeLabel.implicitWidth + 12
                    implicitHeight: 20
                    Label {
                        id: typeLabel
                        objectName: "typeBadge"
                        anchors.centerIn: parent
                        text: card.record.fileTypeName
                        textFormat: Text.PlainText
                        font.pixelSize: Metrics.fontXs
                        font.bold: true
                        color: FolderTheme.accent
                    }
                }
                Rectangle {
                    radius: Metrics.radiusS
                    color: Metrics.tint(card.status.color, 0.12)
                    implicitWidth: statusRow.implicitWidth + 12
                    implicitHeight: 20
                    RowLayout {
                        id: statusRow
                        anchors.centerIn: parent
                        spacing: 3
                        AppIcon { name: card.status.icon; color: card.status.color; implicitWidth: 12; implicitHeight: 12; strokeWidth: 2.4 }
                        Label {
                            objectName: "statusBadge"
                            text: card.status.label
                            font.pixelSize: Metrics.fontXs
                            font.bold: true
                            color: card.status.color
                        }
                    }
                }
                Label {
                    objectName: "createdDate"
                    Layout.fillWidth: true
                    text: CatalogueText.createdDate(card.record.created_at)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Metrics.fontXs
                    color: FolderTheme.textSecondary
                }
            }
        }
    }

    DeleteDialog {
        id: deleteDialog
        title: "Delete File"
        message: deleteDialog.item === null ? "" : CatalogueText.deleteQuestion(deleteDialog.item.name, "this file")
        onConfirmed: tab.viewModel.deleteFile(tab, deleteDialog.item, tab.folderId)
    }

    Component {
        id: formSheet
        FileFormSheet { onClosed: destroyWhenIdle() }
    }

    Component {
        id: statusSheet
        ChangeStatusSheet { onClosed: destroyWhenIdle() }
    }
}
