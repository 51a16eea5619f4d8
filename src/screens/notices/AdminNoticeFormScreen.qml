pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ovik

// Writing a new notice or changing one: title, content, the notice's current files (each
// opened with the session, or marked for removal) and new files to upload. The view model
// holds the form state and sends it; this page edits the texts and reports the outcome.
Page {
    id: page
    objectName: "AdminNoticeFormScreen"

    required property AdminNoticeViewModel viewModel
    property var notice: null
    // Where the outcome is reported: the list's snack bar, which outlives this page.
    property var snackBar: ownSnackBar

    readonly property bool isEdit: notice !== null && notice !== undefined
    property string titleError
    property string contentError

    function submit(): void {
        page.titleError = page.viewModel.titleError(titleField.text)
        page.contentError = page.viewModel.contentError(contentField.text)
        if (page.titleError.length > 0 || page.contentError.length > 0)
            return
        page.viewModel.setFormTexts(titleField.text, contentField.text)
        const editing = page.isEdit
        const host = page.snackBar
        const task = editing ? page.viewModel.update(page, page.notice) : page.viewModel.create(page)
        task.then(accepted => {
            // The page may have been closed while the notice was on its way.
            if (!page || !page.StackView.view)
                return
            if (accepted) {
                host.showTinted(editing ? "Notice updated successfully" : "Notice created successfully", NoticeTheme.success, 0)
                titleField.clear()
                contentField.clear()
                Navigation.pop(page)
            } else {
                // The form stays open, so the failure shows on its own snack bar, above the list's.
                ownSnackBar.showTinted(editing ? "Failed to update notice." : "Failed to create notice.", NoticeTheme.danger, 0)
            }
        })
    }

    Component.onCompleted: {
        titleField.text = page.isEdit ? page.notice.title : ""
        contentField.text = page.isEdit ? page.notice.content : ""
        if (page.isEdit)
            page.viewModel.setFormFromNotice(page.notice)
        else
            page.viewModel.clearForm()
    }

    background: Rectangle { color: NoticeTheme.background }

    header: TitleBar {
        Material.background: "white"
        Material.elevation: 0
        implicitHeight: 56
        page: page
        title: page.isEdit ? "Edit Notice" : "New Notice"
        titleName: "formTitle"
        titleFont.pixelSize: Metrics.fontXlx
        textColor: NoticeTheme.ink
        background: Rectangle {
            color: "white"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: NoticeTheme.border }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: (flick.width - width) / 2
            y: 24
            width: Math.min(flick.width - 2 * Metrics.spaceXxl, 760)
            spacing: 0

            SectionLabel { text: "Title"; Layout.topMargin: 0 }
            TextField {
                id: titleField
                objectName: "titleField"
                Layout.fillWidth: true
                placeholderText: "Enter notice title…"
                placeholderTextColor: NoticeTheme.muted
                color: NoticeTheme.ink
                font.pixelSize: Metrics.fontMl
                selectByMouse: true
                leftPadding: Metrics.spaceLx
                rightPadding: Metrics.spaceLx
                topPadding: Metrics.spaceLx
                bottomPadding: Metrics.spaceLx
                background: InputBox { focused: titleField.activeFocus; failed: page.titleError.length > 0 }
            }
            FieldMessage { objectName: "titleError"; text: page.titleError }

            SectionLabel { text: "Content" }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: contentField.font.pixelSize * 1.45 * 8 + 28
                TextArea {
                    id: contentField
                    objectName: "contentField"
                    placeholderText: "Write the notice body…"
                    placeholderTextColor: NoticeTheme.muted
                    color: NoticeTheme.ink
                    font.pixelSize: Metrics.fontMl
                    wrapMode: TextArea.Wrap
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    leftPadding: Metrics.spaceLx
                    rightPadding: Metrics.spaceLx
                    topPadding: Metrics.spaceLx
                    bottomPadding: Metrics.spaceLx
                    background: InputBox { focused: contentField.activeFocus; failed: page.contentError.length > 0 }
                }
            }
            FieldMessage { objectName: "contentError"; text: page.contentError }

            SectionLabel { text: "Attachments" }

            Label {
                objectName: "currentFilesCaption"
                visible: page.viewModel.existingAttachments.count > 0
                text: "Current files"
                color: NoticeTheme.muted
                font.pixelSize: Metrics.fontSm
                font.weight: Font.DemiBold
                Layout.bottomMargin: Metrics.spaceM
            }
            Repeater {
                model: page.viewModel.existingAttachments
                delegate: ExistingAttachmentTile {
                    Layout.fillWidth: true
                    Layout.bottomMargin: Metrics.spaceM
                }
            }

            Label {
                objectName: "newFilesCaption"
                visible: page.viewModel.newFiles.count > 0
                Layout.topMargin: Metrics.spaceM
                text: "New files to upload"
                color: NoticeTheme.muted
                font.pixelSize: Metrics.fontSm
                font.weight: Font.DemiBold
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: page.viewModel.newFiles.count > 0 ? 8 : 0
                spacing: Metrics.spaceM
                Repeater {
                    model: page.viewModel.newFiles
                    delegate: Rectangle {
                        id: chip
                        objectName: "newFileChip"
                        required property string name
                        required property int index
                        radius: Metrics.radiusXl
                        color: NoticeTheme.chipFill
                        implicitHeight: 32
                        implicitWidth: Math.min(chipRow.implicitWidth + 20, form.width)
                        RowLayout {
                            id: chipRow
                            anchors.fill: parent
                            anchors.leftMargin: Metrics.spaceL
                            anchors.rightMargin: Metrics.spaceXs
                            spacing: Metrics.spaceXs
                            Label {
                                Layout.fillWidth: true
                                Layout.maximumWidth: form.width - 60
                                text: chip.name
                                textFormat: Text.PlainText
                                color: NoticeTheme.primary
                                font.pixelSize: Metrics.fontSm
                                elide: Text.ElideMiddle
                            }
                            IconButton {
                                objectName: "removeNewFile"
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                iconName: "close"
                                iconSize: 14
                                iconColor: NoticeTheme.primary
                                Accessible.name: "Remove " + chip.name
                                onClicked: page.viewModel.removeFile(chip.index)
                            }
                        }
                    }
                }
            }

            Button {
                id: attachButton
                objectName: "attachFilesButton"
                Layout.topMargin: Metrics.spaceL
                flat: true
                padding: Metrics.spaceL
                leftPadding: Metrics.spaceXl
                rightPadding: 18
                contentItem: Row {
                    spacing: Metrics.spaceM
                    AppIcon { width: 18; height: 18; name: "attach"; color: NoticeTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: "Attach Files"; color: NoticeTheme.primary; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
                }
                background: Rectangle {
                    radius: Metrics.radiusMl
                    color: attachButton.down ? NoticeTheme.chipFill : "transparent"
                    border.color: NoticeTheme.primary
                }
                onClicked: fileDialog.open()
            }

            Button {
                id: submitButton
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 28
                Layout.preferredHeight: 52
                enabled: !page.viewModel.isSubmitting
                onClicked: page.submit()
                contentItem: Item {
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        visible: page.viewModel.isSubmitting
                        running: visible
                        Material.accent: "white"
                    }
                    Label {
                        objectName: "submitLabel"
                        anchors.centerIn: parent
                        visible: !page.viewModel.isSubmitting
                        text: page.isEdit ? "Save Changes" : "Publish Notice"
                        color: "white"
                        font.pixelSize: Metrics.fontL
                        font.bold: true
                    }
                }
                background: Rectangle {
                    radius: Metrics.radiusL
                    color: submitButton.enabled ? (submitButton.down ? Qt.darker(NoticeTheme.primary, 1.1) : NoticeTheme.primary)
                                                : NoticeTheme.faded(NoticeTheme.primary, 0.6)
                }
            }
        }
    }

    FilePicker {
        id: fileDialog
        objectName: "attachmentPicker"
        title: "Attach Files"
        multiple: true
        onChosen: files => page.viewModel.addPickedFiles(files)
    }

    ConfirmDialog {
        id: removeDialog
        objectName: "removeAttachmentDialog"
        property var attachment
        property int row: -1

        title: "Remove Attachment"
        message: removeDialog.attachment ? NoticeTexts.removeAttachmentQuestion(removeDialog.attachment) : ""
        messageName: "removeAttachmentMessage"
        confirmText: "Remove"
        confirmName: "removeAttachmentConfirm"
        cancelName: "removeAttachmentCancel"
        confirmColor: NoticeTheme.danger
        confirmFilled: true
        background: Rectangle { radius: Metrics.radiusXl; color: "white" }
        onConfirmed: page.viewModel.removeExistingAttachmentAt(removeDialog.row)
    }

    component SectionLabel: Label {
        Layout.topMargin: Metrics.spaceXxl
        Layout.bottomMargin: Metrics.spaceM
        color: NoticeTheme.ink
        font.pixelSize: Metrics.fontM
        font.bold: true
    }

    component FieldMessage: Label {
        visible: text.length > 0
        Layout.topMargin: Metrics.spaceS
        Layout.leftMargin: Metrics.spaceXs
        color: NoticeTheme.danger
        font.pixelSize: Metrics.fontS
    }

    component InputBox: Rectangle {
        property bool focused: false
        property bool failed: false
        radius: Metrics.radiusL
        color: "white"
        border.width: focused || failed ? 1.5 : 1
        border.color: failed ? NoticeTheme.danger : focused ? NoticeTheme.primary : NoticeTheme.border
    }

    component ExistingAttachmentTile: Rectangle {
        id: tile
        objectName: "existingAttachmentTile"
        required property var record
        required property int index

        implicitHeight: tileColumn.implicitHeight
        radius: Metrics.radiusL
        color: "white"
        border.color: NoticeTheme.border
        clip: true

        ColumnLayout {
            id: tileColumn
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Metrics.spaceMl
                spacing: Metrics.spaceMl
                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    radius: 9
                    color: NoticeTheme.faded(NoticeTheme.formColor(tile.record), 0.1)
                    AppIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: NoticeTheme.formIcon(tile.record)
                        color: NoticeTheme.formColor(tile.record)
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Metrics.spaceXxs
                    Label {
                        objectName: "existingAttachmentName"
                        Layout.fillWidth: true
                        text: NoticeTexts.attachmentName(tile.record)
                        textFormat: Text.PlainText
                        color: NoticeTheme.ink
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Label {
                        visible: text.length > 0
                        text: tile.record.displaySize
                        color: NoticeTheme.muted
                        font.pixelSize: Metrics.fontS
                    }
                }
                IconButton {
                    objectName: "openAttachment"
                    iconName: "openInNew"
                    iconColor: NoticeTheme.primary
                    iconSize: 20
                    Accessible.name: "Open file"
                    ToolTip.visible: hovered
                    ToolTip.text: "Open file"
                    onClicked: attachments.open(tile.record)
                }
                IconButton {
                    objectName: "removeAttachment"
                    // Without an id the backend cannot be told which file to drop.
                    enabled: tile.record.hasId
                    opacity: enabled ? 1 : 0.35
                    iconName: "delete"
                    iconColor: NoticeTheme.danger
                    iconSize: 20
                    Accessible.name: "Remove"
                    ToolTip.visible: hovered
                    ToolTip.text: enabled ? "Remove" : "This file cannot be removed here"
                    onClicked: {
                        removeDialog.attachment = tile.record
                        removeDialog.row = tile.index
                        removeDialog.open()
                    }
                }
            }

            // A PDF gets a band with its download; an image a preview across the card.
            Rectangle {
                objectName: "pdfBand"
                visible: tile.record.isPdf
                Layout.fillWidth: true
                implicitHeight: 40
                color: NoticeTheme.faded(NoticeTheme.danger, 0.07)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.spaceL
                    anchors.rightMargin: Metrics.spaceS
                    AppIcon { width: 16; height: 16; name: "pdf"; color: NoticeTheme.danger }
                    Label {
                        Layout.fillWidth: true
                        text: "PDF — tap the button to download"
                        color: NoticeTheme.danger
                        font.pixelSize: Metrics.fontS
                        elide: Text.ElideRight
                    }
                    Button {
                        objectName: "downloadPdf"
                        visible: tile.record.hasId
                        flat: true
                        text: "Download"
                        Material.foreground: NoticeTheme.danger
                        font.pixelSize: Metrics.fontS
                        onClicked: attachments.open(tile.record)
                    }
                }
            }
            // Inside the card's border, its lower corners rounded as the card's are.
            Item {
                id: previewBox
                objectName: "imagePreview"
                visible: tile.record.isImage && tile.record.fileUrl.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: tile.border.width
                Layout.rightMargin: tile.border.width
                Layout.bottomMargin: tile.border.width
                implicitHeight: visible ? (preview.status === Image.Error ? 60 : 140) : 0
                readonly property real cornerRadius: Math.max(0, tile.radius - tile.border.width)
                Image {
                    id: preview
                    objectName: "previewImage"
                    anchors.fill: parent
                    // Decoded at the preview's size, once it has one.
                    source: parent.visible && width > 0 ? tile.record.fileUrl : ""
                    sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                    sourceSize.height: Math.ceil(140 * Screen.devicePixelRatio)
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    visible: false
                }
                // Square at the top, where the row lies above it; rounded below. Drawn only
                // into the mask.
                Item {
                    id: lowerCorners
                    anchors.fill: parent
                    Rectangle { anchors.fill: parent; radius: previewBox.cornerRadius }
                    Rectangle { width: parent.width; height: previewBox.cornerRadius }
                }
                ShaderEffectSource {
                    id: cornersMask
                    anchors.fill: parent
                    sourceItem: lowerCorners
                    hideSource: true
                    visible: false
                }
                OpacityMask {
                    anchors.fill: parent
                    source: preview
                    maskSource: cornersMask
                    visible: preview.status === Image.Ready
                }
                Rectangle {
                    objectName: preview.status === Image.Error ? "previewBroken" : "previewLoading"
                    anchors.fill: parent
                    visible: preview.status !== Image.Ready
                    radius: previewBox.cornerRadius
                    color: NoticeTheme.lightTile
                    // The top corners stay square under the row.
                    Rectangle {
                        width: parent.width
                        height: previewBox.cornerRadius
                        color: parent.color
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        visible: preview.status === Image.Loading
                        running: visible
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: preview.status === Image.Error
                        width: 24
                        height: 24
                        name: "imageOff"
                        color: NoticeTheme.muted
                    }
                }
            }
        }
    }

    NoticeSnackBar { id: ownSnackBar }

    // The form's one attachment download at a time, its progress shown over the window.
    AttachmentOpenFlow {
        id: attachments
        onProgressStarted: (text, durationMs) => ownSnackBar.showProgress(text, NoticeTheme.snackNeutral, durationMs)
        onProgressEnded: ownSnackBar.hideProgress()
        onMessage: text => ownSnackBar.showTinted(text, NoticeTheme.snackNeutral, 0)
    }

    DownloadProgressDialog { flow: attachments.flow }
}
