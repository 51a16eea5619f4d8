pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ovik

// Adds a user (no record given) or edits one: full name, e-mail (fixed when editing),
// phone, a password and a photo when adding. It closes itself once the change and the
// list's reload have finished; after a refusal it stays with everything typed and picked.
// The banners report the outcome.
UMSheet {
    id: sheet
    objectName: "userFormSheet"

    property alias viewModel: sheetState.viewModel
    property alias context: sheetState.context
    property alias user: sheetState.user

    title: sheetState.editing ? "Edit User" : "Add New User"
    iconName: sheetState.editing ? "edit" : "personAdd"

    initialFocus: nameField.field

    function submit(): void {
        if (!sheet.beginSend())
            return
        if (!sheetState.submit(nameField.text, emailField.text, phoneField.text, passwordField.text))
            sheet.endSend(false)
    }

    onClosed: {
        sheetState.closed()
        sheet.destroy()
    }

    UserFormSheetState {
        id: sheetState
        objectName: "formState"
        onCloseRequested: sheet.close()
        onFinished: done => sheet.endSend(done)
    }

    FilePicker {
        id: photoDialog
        objectName: "photoPicker"
        title: "Select Profile Photo"
        kind: "image"
        onChosen: files => sheetState.pickPhoto(files[0])
    }

    CardButton {
        id: photoButton
        objectName: "photoButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Metrics.spaceXs
        implicitWidth: 80
        implicitHeight: 80
        focusRadius: width / 2
        enabled: sheetState.canPickPhoto
        text: "Select Profile Photo"
        onActivated: photoDialog.open()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Metrics.tint(UMTheme.accent, 0.1)
            border.width: 2
            border.color: UMTheme.accent
        }
        Image {
            id: photo
            anchors.fill: parent
            anchors.margins: Metrics.spaceXxs
            source: sheetState.photoUrl
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: false
            sourceSize.width: 160
            sourceSize.height: 160
        }
        Rectangle { id: photoMask; anchors.fill: photo; radius: width / 2; visible: false }
        OpacityMask {
            objectName: "photoImage"
            anchors.fill: photo
            source: photo
            maskSource: photoMask
            visible: photo.status === Image.Ready
        }
        AppIcon {
            anchors.centerIn: parent
            width: 36
            height: 36
            name: "person"
            color: UMTheme.accent
            visible: photo.status !== Image.Ready
        }
        Rectangle {
            objectName: "cameraBadge"
            visible: sheetState.canPickPhoto
            width: 26
            height: 26
            radius: 13
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            color: UMTheme.cameraBadgeFill
            border.width: 2
            border.color: "white"
            AppIcon { anchors.centerIn: parent; width: 14; height: 14; name: "camera"; color: "white" }
        }
    }

    UMFormField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: "Full Name"
        iconName: "person"
        text: sheetState.initialName
        // The e-mail is fixed when editing: Return goes on to the phone.
        onAccepted: (emailField.fieldEnabled ? emailField : phoneField).field.forceActiveFocus()
    }
    UMFormField {
        id: emailField
        objectName: "emailField"
        Layout.fillWidth: true
        label: "Email"
        iconName: "email"
        inputMethodHints: Qt.ImhEmailCharactersOnly
        fieldEnabled: !sheetState.editing
        text: sheetState.initialEmail
        onAccepted: phoneField.field.forceActiveFocus()
    }
    UMFormField {
        id: phoneField
        objectName: "phoneField"
        Layout.fillWidth: true
        label: "Phone"
        iconName: "phone"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: sheetState.initialPhone
        // The last field when editing.
        onAccepted: {
            if (passwordField.visible)
                passwordField.field.forceActiveFocus()
            else
                sheet.submit()
        }
    }
    UMFormField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        visible: !sheetState.editing
        label: "Password"
        iconName: "lock"
        secret: true
        field.inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onAccepted: sheet.submit()
    }

    Button {
        id: submitButton
        objectName: "submitButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 52
        Layout.topMargin: Metrics.spaceS
        enabled: !sheetState.isSubmitting
        font.capitalization: Font.MixedCase
        onClicked: sheet.submit()

        contentItem: Item {
            Label {
                anchors.centerIn: parent
                visible: !sheetState.isSubmitting
                text: sheetState.editing ? "Save Changes" : "Create User"
                color: "white"
                font.pixelSize: Metrics.fontL
                font.bold: true
            }
            BusyIndicator {
                objectName: "submitSpinner"
                anchors.centerIn: parent
                visible: sheetState.isSubmitting
                running: visible
                width: 24
                height: 24
                Material.accent: "white"
            }
        }
        background: Rectangle {
            radius: Metrics.radiusL
            color: UMTheme.accent
            opacity: submitButton.down ? 0.85 : 1
        }
    }
}
