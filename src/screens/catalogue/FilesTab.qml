import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer (the
// spinner row shown while the next page loads).
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.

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

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
            Layout.topMargin: Metrics.spaceL
            spacing: Metrics.spaceMl

            Item {
                Layout.fillWidth: true
                implicitHeight: 44
                FolderSearchDecoration {
                    anchors.fill: parent
                    focused: searchField.activeFocus
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.spaceL
                    anchors.rightMargin: Metrics.spaceM
                    spacing: Metrics.spaceM
                    AppIcon { name: "search"; color: FolderTheme.textSecondary; implicitWidth: 18; implicitHeight: 18 }
                    TextField {
                        id: searchField
                        objectName: "fileSearch"
                        maximumLength: SearchTerm.MaxChars
                        Layout.fillWidth: true
                        placeholderText: "Search files…"
                        background: null
                        selectByMouse: true
                        onTextChanged: tab.viewModel.searchFiles(text)
                    }
                }
            }

            Button {
                objectName: "uploadButton"
                enabled: !tab.viewModel.isBusy
                highlighted: true
                Material.accent: FolderTheme.accent
                implicitHeight: 44
                leftPadding: Metrics.spaceLx
                rightPadding: Metrics.spaceXl
                font.capitalization: Font.MixedCase
                contentItem: RowLayout {
                    spacing: Metrics.spaceS
                    AppIcon { name: "upload"; color: "white"; implicitWidth: 18; implicitHeight: 18 }
                    Label { text: "Upload"; color: "white"; font.bold: true }
                }
                onClicked: tab.showUploadSheet()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "listSpinner"
                anchors.centerIn: parent
                running: tab.viewModel.isLoading && list.count === 0
                visible: running
            }

            ColumnLayout {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: !tab.viewModel.isLoading && list.count === 0
                spacing: Metrics.spaceM
                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "folderOpen"
                    color: FolderTheme.accent
                    implicitWidth: 48
                    implicitHeight: 48
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "No files found"
                    font.pixelSize: Metrics.fontL
                    font.bold: true
                    color: FolderTheme.textPrimary
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Tap Upload to add a file."
                    color: FolderTheme.textSecondary
                }
            }

            PagedListView {
                id: list
                objectName: "fileList"
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceXl
                anchors.rightMargin: Metrics.spaceXl
                clip: true
                spacing: Metrics.spaceMl
                topMargin: Metrics.spaceXs
                bottomMargin: Metrics.spaceXl
                model: tab.viewModel.filteredFiles
                pagedModel: tab.viewModel.filteredFiles
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                delegate: FileCard { width: ListView.view.width }

                footer: Item {
                    width: ListView.view.width
                    height: tab.viewModel.isFetchingMore ? 56 : 0 // qmllint disable unqualified
                    BusyIndicator {
                        objectName: "moreSpinner"
                        anchors.centerIn: parent
                        running: tab.viewModel.isFetchingMore // qmllint disable unqualified
                        visible: running
                    }
                }
            }
        }
    }

    // A click, Return or Space opens the file; while its download runs, another opens nothing.
    component FileCard: CardButton {
        id: card
        required property var record
        required property int index
        readonly property var kind: CatalogueText.fileKind(record)
        readonly property var status: CatalogueText.fileStatusBadge(record.status)

        objectName: "fileCard"
        text: CatalogueText.displayName(card.record.name)
        busy: downloads.isDownloading // qmllint disable unqualified
        onActivated: tab.openFile(card.record) // qmllint disable unqualified
        implicitHeight: 76
        opacity: 0
        Component.onCompleted: fadeIn.start()
        NumberAnimation {
            target: card
            property: "opacity"
            id: fadeIn
            running: false
            from: 0
            to: 1
            duration: FolderTheme.cardFadeMs(card.index)
            easing.type: Easing.OutCubic
        }

        FolderCardDecoration { anchors.fill: parent }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceLx
            anchors.rightMargin: Metrics.spaceXs
            spacing: Metrics.spaceL

            Item {
                implicitWidth: 48
                implicitHeight: 48
                Rectangle {
                    anchors.fill: parent
                    radius: Metrics.radiusL
                    color: Metrics.tint(card.kind.color, 0.12)
                    visible: picture.status !== Image.Ready
                }
                FolderIconContainer {
                    anchors.fill: parent
                    radius: Metrics.radiusL
                    opacity: picture.status === Image.Ready ? 1 : 0
                    masked: picture.status === Image.Ready
                    Image {
                        id: picture
                        anchors.fill: parent
                        source: CatalogueText.sessionFileIcon(card.record)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: 96
                        sourceSize.height: 96
                    }
                }
                // Made only while the picture loads: a spinner for every card costs the scroll.
                Loader {
                    anchors.centerIn: parent
                    active: picture.status === Image.Loading
                    sourceComponent: BusyIndicator {
                        width: 20
                        height: 20
                        running: true
                    }
                }
                AppIcon {
                    objectName: "kindIcon"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    name: card.kind.icon
                    color: card.kind.color
                    visible: picture.status === Image.Null || picture.status === Image.Error
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceS
                Label {
                    objectName: "fileName"
                    Layout.fillWidth: true
                    text: CatalogueText.displayName(card.record.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: Metrics.fontMl
                    font.bold: true
                    color: FolderTheme.textPrimary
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

            ToolButton {
                id: menuButton
                // Made at the first tap: a menu for every card of a long list costs memory
                // and time while it scrolls.
                property ButtonMenu menu: null
                objectName: "fileMenuButton"
                Accessible.name: "File actions"
                contentItem: AppIcon { name: "moreVert"; color: FolderTheme.textSecondary; strokeWidth: 3 }
                onClicked: {
                    if (!menu)
                        menu = fileMenu.createObject(menuButton, { parent: menuButton, button: menuButton })
                    menu.openBelow()
                }
                Component {
                    id: fileMenu
                    ButtonMenu {
                        objectName: "fileMenu"
                        MenuItem { objectName: "openItem"; text: "Open"; onTriggered: tab.openFile(card.record) } // qmllint disable unqualified
                        MenuItem { objectName: "editItem"; text: "Edit"; onTriggered: tab.showEditSheet(card.record) } // qmllint disable unqualified
                        MenuItem {
                            objectName: "statusItem"
                            text: "Change Status"
                            Material.foreground: card.status.color // qmllint disable unqualified
                            onTriggered: tab.showChangeStatusSheet(card.record) // qmllint disable unqualified
                        }
                        MenuItem {
                            objectName: "deleteItem"
                            text: "Delete"
                            Material.foreground: FolderTheme.danger
                            onTriggered: tab.confirmDelete(card.record) // qmllint disable unqualified
                        }
                    }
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
