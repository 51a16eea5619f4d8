pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The bottom sheet that uploads a file into a folder (no file given) or renames a file
// and, optionally, replaces its content and its icon. The view model validates, sends,
// shows the answers and reloads; the sheet decides what it shows and when it closes: after
// an accepted change, never after a refusal.
FolderSheet {
    id: sheet
    objectName: "fileFormSheet"

    required property FolderFilesViewModel viewModel
    required property int folderId
    // A fileModel, or null to upload a new file.
    property var file: null
    readonly property bool isEdit: file !== null
    // A submit is running or waiting to close the sheet.
    property bool waiting: false

    function destroyWhenIdle(): void {
        if (!waiting)
            destroy()
    }

    function submit(): void {
        if (viewModel.isBusy || !sheet.beginSend())
            return
        waiting = true
        const context = sheet.contentItem
        const done = accepted => {
            sheet.endSend(accepted === true)
            // A refused upload or edit stays open with its name, file and icon, ready to be
            // corrected; the banner says why.
            if (!sheet.opened || accepted !== true) {
                sheet.finish()
                return
            }
            closeTimer.start()
        }
        if (isEdit)
            viewModel.editFile(context, file, folderId).then(done)
        else
            viewModel.uploadFile(context, folderId).then(done)
    }

    function finish(): void {
        waiting = false
        if (!opened)
            destroy()
    }

    function pickFile(url): void {
        viewModel.pickFile(url)
        if (!isEdit && nameField.text === "" && viewModel.fileName !== undefined)
            nameField.text = viewModel.fileName
        if (isEdit)
            viewModel.setFileName(nameField.text)
    }

    Component.onCompleted: {
        if (isEdit) {
            nameField.text = file.name === undefined || file.name === null ? "" : file.name
            Qt.callLater(() => sheet.viewModel.setFileName(nameField.text))
        } else {
            nameField.text = viewModel.fileName === undefined ? "" : viewModel.fileName
        }
    }

    Timer {
        id: closeTimer
        interval: Timings.fileSheetCloseMs
        onTriggered: {
            const shown = sheet.opened
            sheet.finish()
            if (shown)
                sheet.close()
        }
    }

    extras: [
        FilePicker {
            id: fileDialog
            objectName: "filePicker"
            title: "Choose a file"
            onChosen: files => sheet.pickFile(files[0])
        },
        FilePicker {
            id: iconDialog
            objectName: "iconPicker"
            title: "Choose an icon"
            kind: "image"
            onChosen: files => sheet.viewModel.pickIcon(files[0])
        }
    ]

    title: sheet.isEdit ? "Edit File" : "Upload File"
    iconName: sheet.isEdit ? "edit" : "upload"
    initialFocus: nameField.field

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        Label {
            Layout.fillWidth: true
            text: "Icon"
            font.bold: true
            color: FolderTheme.textPrimary
        }
        CardButton {
            objectName: "iconPreview"
            implicitWidth: 64
            implicitHeight: 64
            focusRadius: width / 2
            text: "Icon"
            onActivated: iconDialog.open()
            FolderIconContainer {
                anchors.fill: parent
                radius: 32
                Image {
                    id: iconImage
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    source: String(sheet.viewModel.iconPreview) !== "" ? sheet.viewModel.iconPreview
                          : sheet.isEdit ? CatalogueText.sessionFileIcon(sheet.file) : ""
                }
                AppIcon {
                    anchors.centerIn: parent
                    name: "imagePlaceholder"
                    color: FolderTheme.accent
                    visible: iconImage.status !== Image.Ready
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 24
                height: 24
                radius: Metrics.radiusL
                color: FolderTheme.accent
                border.color: "white"
                border.width: 2
                AppIcon { anchors.centerIn: parent; width: 14; height: 14; name: "camera"; color: "white" }
            }
        }
    }

    // Filled once when the sheet opens, then only by the user and by a picked file's
    // name: never rewritten from the view model while typing.
    CatalogueField {
        id: nameField
        objectName: "fileName"
        inputName: "fileNameField"
        label: "File Name"
        icon: "file"
        onTextEdited: text => sheet.viewModel.setFileName(text)
        onAccepted: sheet.submit()
    }

    // A new or replacing file; in edit mode, until one is picked, the current file.
    CardButton {
        id: fileBox
        objectName: "fileBox"
        visible: !sheet.isEdit || sheet.viewModel.hasSelectedFile
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        implicitHeight: 64
        focusRadius: Metrics.radiusLx
        text: pickedName.text
        onActivated: fileDialog.open()
        background: Rectangle {
            radius: Metrics.radiusLx
            color: sheet.viewModel.hasSelectedFile ? FolderTheme.iconContainerColor : FolderTheme.fieldColor
            border.color: sheet.viewModel.hasSelectedFile ? FolderTheme.iconContainerBorder : FolderTheme.fieldBorder
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceLx
            anchors.rightMargin: Metrics.spaceS
            spacing: Metrics.spaceMl
            AppIcon {
                name: sheet.viewModel.hasSelectedFile ? "file" : "attach"
                color: FolderTheme.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXxs
                Label {
                    id: pickedName
                    objectName: "pickedName"
                    Layout.fillWidth: true
                    text: sheet.viewModel.hasSelectedFile ? sheet.viewModel.selectedFileName : "Tap to select a file"
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: FolderTheme.textPrimary
                }
                Label {
                    objectName: "pickedSize"
                    visible: sheet.viewModel.hasSelectedFile
                    text: CatalogueText.formatSize(sheet.viewModel.selectedFileSize)
                    font.pixelSize: Metrics.fontS
                    color: FolderTheme.textSecondary
                }
            }
            ToolButton {
                objectName: "clearPicked"
                visible: sheet.viewModel.hasSelectedFile
                contentItem: AppIcon { name: "close"; color: FolderTheme.textSecondary; implicitWidth: 18; implicitHeight: 18 }
                onClicked: {
                    sheet.viewModel.clearSelectedFile()
                    // The view model forgot the name with the file; in upload mode
                    // the field follows, in edit mode it hands its name back.
                    if (sheet.isEdit)
                        sheet.viewModel.setFileName(nameField.text)
                    else
                        nameField.text = ""
                }
            }
        }
    }

    ColumnLayout {
        visible: sheet.isEdit && !sheet.viewModel.hasSelectedFile
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        spacing: Metrics.spaceS
        Rectangle {
            objectName: "currentFileBox"
            Layout.fillWidth: true
            implicitHeight: 64
            radius: Metrics.radiusLx
            color: FolderTheme.fieldColor
            border.color: FolderTheme.fieldBorder
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceLx
                anchors.rightMargin: Metrics.spaceLx
                spacing: Metrics.spaceMl
                AppIcon { name: "file"; color: FolderTheme.accent }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label {
                        objectName: "currentFileName"
                        Layout.fillWidth: true
                        text: sheet.isEdit ? CatalogueText.currentFileName(sheet.file) : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: FolderTheme.textPrimary
                    }
                    RowLayout {
                        spacing: Metrics.spaceS
                        Rectangle {
                            radius: 5
                            color: FolderTheme.iconContainerColor
                            implicitWidth: kindLabel.implicitWidth + 10
                            implicitHeight: 18
                            Label {
                                id: kindLabel
                                anchors.centerIn: parent
                                text: sheet.isEdit ? sheet.file.fileTypeName : ""
                                textFormat: Text.PlainText
                                font.pixelSize: Metrics.fontXxs
                                font.bold: true
                                color: FolderTheme.accent
                            }
                        }
                        Label { text: "Current file"; font.pixelSize: Metrics.fontS; color: FolderTheme.textSecondary }
                    }
                }
            }
        }
        Button {
            objectName: "replaceFile"
            flat: true
            text: "Replace file (optional)"
            font.capitalization: Font.MixedCase
            Material.foreground: FolderTheme.accent
            onClicked: fileDialog.open()
        }
    }

    BusyButton {
        objectName: "submitFile"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        Layout.bottomMargin: Metrics.spaceHuge
        implicitHeight: 52
        busy: sheet.viewModel.isBusy
        text: sheet.isEdit ? "Save Changes" : "Upload File"
        onClicked: sheet.submit()
    }
}
