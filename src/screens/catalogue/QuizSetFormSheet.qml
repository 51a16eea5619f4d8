pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The bottom sheet in which the administrator creates a quiz set (no quiz set given) or
// edits one. It asks for the save of its values (saveRequested); once the backend has
// accepted the save it clears itself, confirms and closes. A refused or failed save keeps the
// sheet open with its values.
FolderSheet {
    id: sheet
    objectName: "quizSetFormSheet"

    required property FolderQuizSetsViewModel viewModel
    // A quizSetModel, or null for a new quiz set.
    property var quizSet: null
    readonly property bool isEditing: quizSet !== null
    property bool saving: false
    // Where the confirmation shows; it stays after the sheet has gone.
    property var snackBar: null

    // The values to save; the screen that opened the sheet answers with saveAnswered() or
    // saveFailed().
    signal saveRequested(var values)

    function destroyWhenIdle(): void {
        if (!saving && !closeTimer.running)
            destroy()
    }

    function fieldText(value): string {
        return value === undefined || value === null ? "" : String(value)
    }

    function submit(): void {
        if (nameField.text.trim() === "" || saving || !sheet.beginSend())
            return
        saving = true
        const values = {
            name: nameField.text.trim(),
            description: descriptionField.text.trim(),
            duration_minutes: CatalogueText.wholeNumber(durationField.text),
            passing_score: CatalogueText.wholeNumber(passingField.text)
        }
        sheet.saveRequested(values)
    }

    // Whether the backend accepted the save asked for.
    function saveAnswered(accepted: bool): void {
        sheet.endSend(accepted)
        sheet.saving = false
        if (!sheet.opened) {
            sheet.destroyWhenIdle()
            return
        }
        if (!accepted)
            return
        nameField.text = ""
        descriptionField.text = ""
        durationField.text = ""
        passingField.text = ""
        sheet.viewModel.clearFields()
        if (sheet.snackBar)
            sheet.snackBar.show(sheet.isEditing ? "Quiz set updated!" : "Quiz set created!", true, 2000)
        closeTimer.start()
    }

    // The save asked for failed without an answer.
    function saveFailed(): void {
        sheet.endSend(false)
        sheet.saving = false
        if (!sheet.opened)
            sheet.destroyWhenIdle()
    }

    Timer {
        id: closeTimer
        interval: Timings.quizSetSheetCloseMs
        onTriggered: {
            if (sheet.opened)
                sheet.close()
            else
                sheet.destroyWhenIdle()
        }
    }

    extras: FilePicker {
        id: iconDialog
        objectName: "iconPicker"
        title: "Choose an icon"
        kind: "image"
        onChosen: files => sheet.viewModel.pickIcon(files[0])
    }

    // The one multi-line input of the form: the description, wrapping over two lines, with its
    // label above the text as the one-line fields have it.
    component DescriptionInput: Item {
        id: input
        property string label
        property string icon
        property alias text: field.text

        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        implicitHeight: 84

        FolderFieldDecoration {
            anchors.fill: parent
            focused: field.activeFocus
        }
        Label {
            objectName: input.objectName + "Label"
            visible: field.text !== "" || field.preeditText !== ""
            x: 44
            y: 6
            width: parent.width - x - 14
            text: input.label
            elide: Text.ElideRight
            font.pixelSize: Metrics.fontXs
            color: FolderTheme.textSecondary
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceLx
            anchors.rightMargin: Metrics.spaceLx
            spacing: Metrics.spaceMl
            AppIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Metrics.spaceXl
                name: input.icon
                color: FolderTheme.accent
                implicitWidth: 20
                implicitHeight: 20
            }
            // A longer text scrolls inside the field, following the caret.
            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: field.text !== "" || field.preeditText !== "" ? 20 : 8
                Layout.bottomMargin: Metrics.spaceS
                clip: true
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                TextArea {
                    id: field
                    objectName: input.objectName + "Input"
                    placeholderText: input.label
                    topPadding: 0
                    bottomPadding: 0
                    leftPadding: 0
                    rightPadding: 0
                    background: null
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    inputMethodHints: Qt.ImhMultiLine
                }
            }
        }
    }

    bodySpacing: Metrics.spaceLx
    title: sheet.isEditing ? "Edit Quiz Set" : "New Quiz Set"
    initialFocus: nameField.field
    iconName: sheet.isEditing ? "rename" : "quiz"

    SheetIconPicker {
        picked: sheet.viewModel.hasIconBytes
        onTapped: iconDialog.open()
        FolderIconContainer {
            anchors.fill: parent
            radius: 45
            Image {
                id: preview
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: sheet.viewModel.hasIconBytes ? sheet.viewModel.iconPreview
                      : sheet.isEditing ? CatalogueText.plainIcon(sheet.quizSet.icon_path) : ""
            }
            AppIcon {
                anchors.centerIn: parent
                width: 38
                height: 38
                name: "quiz"
                color: FolderTheme.accent
                visible: preview.status !== Image.Ready
            }
        }
    }

    CatalogueField {
        id: nameField
        objectName: "quizSetNameField"
        label: "Quiz Set Name"
        icon: "quiz"
        text: sheet.isEditing ? sheet.fieldText(sheet.quizSet.name) : ""
        onAccepted: sheet.submit()
    }
    DescriptionInput {
        id: descriptionField
        objectName: "descriptionField"
        label: "Description (optional)"
        icon: "document"
        text: sheet.isEditing ? sheet.fieldText(sheet.quizSet.description) : ""
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        spacing: Metrics.spaceL
        CatalogueField {
            id: durationField
            objectName: "durationField"
            label: "Duration (min)"
            icon: "timer"
            numeric: true
            Layout.leftMargin: 0
            Layout.rightMargin: 0
            text: sheet.isEditing ? CatalogueText.numberText(sheet.quizSet.duration_minutes) : ""
            onAccepted: sheet.submit()
        }
        CatalogueField {
            id: passingField
            objectName: "passingField"
            label: "Passing Score (%)"
            icon: "check"
            numeric: true
            Layout.leftMargin: 0
            Layout.rightMargin: 0
            text: sheet.isEditing ? CatalogueText.numberText(sheet.quizSet.passing_score) : ""
            onAccepted: sheet.submit()
        }
    }

    BusyButton {
        objectName: "submitQuizSet"
        Layout.fillWidth: true
        Layout.leftMargin: Metrics.spaceXxl
        Layout.rightMargin: Metrics.spaceXxl
        Layout.bottomMargin: Metrics.spaceHuge
        implicitHeight: 52
        busy: sheet.saving
        text: sheet.isEditing ? "Save Changes" : "Create Quiz Set"
        onClicked: sheet.submit()
    }
}
