pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The bottom sheet in which an administrator creates a folder (no folder given) or renames
// one and replaces its icon. It sends nothing itself: it hands the trimmed name and the
// view model's icon to submitAction. It closes once the change is accepted; a refused one
// keeps the name and the icon, ready to be corrected, and the banner says why.
FolderSheet {
    id: sheet
    objectName: "folderFormSheet"

    required property UpdatedFolderViewModel viewModel
    // A folderModelv2, or null for a new folder.
    property var folder: null
    // (name, icon) => a promise of whether the create or rename was accepted.
    // Not named onSubmit: QML reads an "on" name as the handler of the submit() function.
    property var submitAction: null
    property bool isSubmitting: false
    readonly property bool isEditing: folder !== null

    // Sheets are made for one opening; they go once closed and no submit is pending.
    function destroyWhenIdle(): void {
        if (!isSubmitting)
            destroy()
    }

    function submit(): void {
        const name = nameField.text.trim()
        if (name === "" || isSubmitting || !sheet.beginSend())
            return
        isSubmitting = true
        let pending
        try {
            pending = Promise.resolve(sheet.submitAction(name, sheet.viewModel.icon))
        } catch (error) {
            pending = Promise.reject(error)
        }
        pending.then(accepted => {
            sheet.endSend(accepted === true)
            if (!sheet.opened || accepted !== true)
                return
            nameField.text = ""
            sheet.viewModel.clearIcon()
        }, error => {
            sheet.endSend(false)
            if (sheet.opened)
                snackBar.show("Something went wrong: " + error, false, 0)
        }).then(() => {
            sheet.isSubmitting = false
            // Closed while it sent: gone now, or once its slide-away ends.
            if (!sheet.visible)
                sheet.destroy()
            else if (!sheet.opened)
                return
            else if (sheet.sent)
                sheet.close()
            else
                nameField.field.forceActiveFocus()
        })
    }

    extras: [
        FilePicker {
            id: iconDialog
            objectName: "iconPicker"
            title: "Choose an icon"
            kind: "image"
            onChosen: files => sheet.viewModel.pickIcon(files[0])
        },
        SnackBar { id: snackBar }
    ]

    title: sheet.isEditing ? "Edit Folder" : "New Folder"
    initialFocus: nameField.field
    iconName: sheet.isEditing ? "rename" : "newFolder"
    headingRightMargin: Metrics.spaceL
    headingEnd: ToolButton {
        objectName: "closeSheet"
        contentItem: AppIcon { name: "close"; color: FolderTheme.textSecondary }
        onClicked: sheet.close()
    }

    SheetIconPicker {
        id: iconCircle
        readonly property var storedPath: sheet.isEditing ? sheet.folder.icon_path : undefined
        picked: sheet.viewModel.hasIconBytes
        onTapped: iconDialog.open()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: FolderTheme.sheetIconColor
            border.color: Metrics.tint(FolderTheme.accent, 0.3)
        }
        FolderIconContainer {
            anchors.fill: parent
            radius: width / 2
            // Behind: a Base64 or absolute stored icon; in front: the picked or stored icon.
            Image {
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: sheet.viewModel.hasIconBytes ? sheet.viewModel.iconPreview
                                                     : CatalogueText.folderSheetBackground(iconCircle.storedPath)
            }
            Image {
                id: foreground
                objectName: "iconForeground"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: sheet.viewModel.hasIconBytes ? sheet.viewModel.iconPreview
                                                     : CatalogueText.sessionIcon(iconCircle.storedPath)
                visible: status === Image.Ready
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 24
                height: 24
                running: foreground.status === Image.Loading
                visible: running
            }
            AppIcon {
                anchors.centerIn: parent
                width: 40
                height: 40
                name: "folder"
                color: FolderTheme.accent
                visible: foreground.status === Image.Null || foreground.status === Image.Error
            }
        }
    }

    CatalogueField {
        id: nameField
        objectName: "folderName"
        inputName: "folderNameField"
        label: "Folder Name"
        icon: "folder"
        text: sheet.isEditing && sheet.folder.name !== undefined && sheet.folder.name !== null
              ? sheet.folder.name : ""
        onAccepted: sheet.submit()
    }

    BusyButton {
        objectName: "submitFolder"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        Layout.bottomMargin: Metrics.spaceHuge
        implicitHeight: 52
        busy: sheet.isSubmitting
        text: sheet.isEditing ? "Save Changes" : "Create Folder"
        onClicked: sheet.submit()
    }
}
