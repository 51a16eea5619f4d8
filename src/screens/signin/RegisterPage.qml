pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Qt5Compat.GraphicalEffects
import Ovik

// Account creation: name, e-mail, phone, password with its rules, an optional photo.
// The view model sends it, shows the outcome and returns to the login page.
Page {
    id: page
    objectName: "RegisterPage"

    readonly property AuthViewModel auth: ViewModels.auth

    function register(): void {
        if (form.busy)
            return
        sendingFocus.hold()
        if (!form.submit(page.auth, page))
            sendingFocus.release(page.firstRefusedField())
    }

    // The first field whose check failed, else the password, where a refused account is
    // usually mended.
    function firstRefusedField(): Item {
        const rows = [[nameField, form.fullNameError], [emailField, form.emailError], [phoneField, form.phoneError],
                      [passwordField, form.passwordError], [confirmField, form.confirmationError]]
        for (const row of rows) {
            if (row[1] !== "")
                return row[0].field
        }
        return passwordField.field
    }

    SendingFocus { id: sendingFocus }

    RegisterForm {
        id: form
        objectName: "registerForm"
        onRequestEnded: sendingFocus.giveBack(passwordField.field)
        fullName: nameField.text
        email: emailField.text
        phone: phoneField.text
        password: passwordField.text
        confirmation: confirmField.text
    }

    background: Rectangle { color: SignInTheme.pageBackground }

    component FieldLabel: Label {
        font.pixelSize: Metrics.fontM
        font.bold: true
        color: SignInTheme.label
        Layout.topMargin: Metrics.spaceMl
    }

    component Hint: RowLayout {
        id: hint
        required property string text
        required property bool met
        spacing: Metrics.spaceM
        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: SignInTheme.positive
                opacity: hint.met ? 1 : 0
                scale: hint.met ? 1 : 0.6
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Behavior on scale { NumberAnimation { duration: 200 } }
                AppIcon { anchors.centerIn: parent; width: 14; height: 14; name: "check"; color: SignInTheme.onAccent; strokeWidth: 3 }
            }
            AppIcon {
                anchors.fill: parent
                name: "circle"
                color: SignInTheme.muted
                opacity: hint.met ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
        Label {
            objectName: "hintText"
            text: hint.text
            font.pixelSize: Metrics.fontSm
            font.weight: hint.met ? Font.DemiBold : Font.Normal
            color: hint.met ? SignInTheme.hintMet : SignInTheme.caption
        }
    }

    component PickerOption: ItemDelegate {
        id: option
        required property string iconName
        required property string label
        property string note
        property bool destructive: false
        readonly property color accent: destructive ? SignInTheme.destructive : AppColors.primary
        // Equal shares of the row, whatever the label.
        Layout.fillWidth: true
        Layout.preferredWidth: 100
        Layout.preferredHeight: 104
        Accessible.name: label
        // Delegates take no focus of their own; these are the sheet's buttons, reached with Tab.
        focusPolicy: Qt.StrongFocus
        background: Rectangle {
            radius: Metrics.radiusXl
            color: option.enabled ? Metrics.tint(option.accent, option.down ? 0.18 : 0.08) : SignInTheme.disabledFill
        }
        contentItem: ColumnLayout {
            spacing: Metrics.spaceS
            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                name: option.iconName
                color: option.enabled ? option.accent : SignInTheme.disabled
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: option.label
                font.pixelSize: Metrics.fontM
                font.bold: true
                color: option.enabled ? option.accent : SignInTheme.disabled
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                visible: option.note !== ""
                text: option.note
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Metrics.fontXs
                color: SignInTheme.caption
            }
        }
    }

    BottomSheet {
        id: photoSheet
        objectName: "photoSheet"
        title: "Select Profile Photo"
        titleSize: Metrics.fontXl
        centredTitle: true
        titleColor: SignInTheme.heading
        handleColor: SignInTheme.sheetHandle
        maxBodyWidth: 520
        sideInset: Metrics.spaceXxl
        headingLeftMargin: 0
        headingRightMargin: 0
        handleTopMargin: Metrics.spaceXxl
        bottomSpace: 20
        handleSize: Qt.size(40, 4)
        panelRadius: Metrics.radiusXxl
        // Opened only by tapping the photo, never by dragging from the window edge.
        dragMargin: 0
        focus: true

        RowLayout {
            spacing: Metrics.spaceL
            Layout.fillWidth: true
            PickerOption {
                objectName: "galleryOption"
                iconName: "gallery"
                label: "Gallery"
                onClicked: {
                    photoSheet.close()
                    galleryDialog.open()
                }
            }
            PickerOption {
                objectName: "cameraOption"
                iconName: "camera"
                label: "Camera"
                enabled: form.cameraAvailable
                note: form.cameraAvailable ? "" : "No camera available"
                onClicked: {
                    photoSheet.close()
                    cameraPopup.open()
                }
            }
            PickerOption {
                objectName: "removeOption"
                visible: form.hasPhoto
                iconName: "delete"
                label: "Remove"
                destructive: true
                onClicked: {
                    photoSheet.close()
                    form.removePhoto()
                }
            }
        }
    }

    FilePicker {
        id: galleryDialog
        objectName: "galleryPicker"
        title: "Select Profile Photo"
        kind: "image"
        onChosen: files => form.usePhoto(files[0])
    }

    // The camera runs only while its view is open.
    Popup {
        id: cameraPopup
        objectName: "cameraPopup"
        parent: Overlay.overlay
        modal: true
        focus: true
        anchors.centerIn: parent
        width: Math.min(page.width - 32, 560)
        height: Math.min(page.height - 32, 520)
        padding: Metrics.spaceL
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        CaptureSession {
            id: session
            camera: Camera { active: cameraPopup.visible }
            imageCapture: ImageCapture {
                id: capture
                onImageSaved: (requestId, path) => {
                    form.usePhoto("file://" + path)
                    cameraPopup.close()
                }
                onErrorOccurred: cameraPopup.close()
            }
            videoOutput: viewfinder
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: Metrics.spaceL
            VideoOutput {
                id: viewfinder
                Layout.fillWidth: true
                Layout.fillHeight: true
                fillMode: VideoOutput.PreserveAspectCrop
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Metrics.spaceL
                Button { text: "Cancel"; flat: true; onClicked: cameraPopup.close() }
                Button {
                    text: "Take Photo"
                    highlighted: true
                    enabled: capture.readyForCapture
                    onClicked: capture.captureToFile(form.cameraShotPath())
                }
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            width: Math.min(flick.width - 40, 480)
            x: (flick.width - width) / 2
            y: 28
            spacing: 0

            NumberAnimation on opacity { from: 0; to: 1; duration: 500; running: true }

            RowLayout {
                spacing: Metrics.spaceLx
                Layout.fillWidth: true

                Button {
                    id: backButton
                    objectName: "backButton"
                    Accessible.name: "Back"
                    flat: true
                    Layout.preferredWidth: 46
                    Layout.preferredHeight: 46
                    onClicked: Navigation.pop(page)
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "back"; color: SignInTheme.icon }
                    }
                    background: Rectangle {
                        radius: Metrics.radiusL
                        color: backButton.down ? SignInTheme.buttonPressed : SignInTheme.surface
                        border.color: SignInTheme.buttonBorder
                    }
                }
                ColumnLayout {
                    spacing: Metrics.spaceXxs
                    Layout.fillWidth: true
                    Label { text: "Create Account"; font.pixelSize: 26; font.bold: true; color: SignInTheme.heading }
                    Label { text: "Fill in your details to get started."; font.pixelSize: Metrics.fontM; color: SignInTheme.secondaryText }
                }
            }

            Pane {
                Layout.fillWidth: true
                Layout.topMargin: 22
                padding: Metrics.spaceHuge
                background: Rectangle { radius: 18; color: SignInTheme.surface; border.color: SignInTheme.cardBorder }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: Metrics.spaceM

                    Label {
                        text: "Profile Image"
                        font.pixelSize: Metrics.fontM
                        font.bold: true
                        color: SignInTheme.label
                        Layout.alignment: Qt.AlignHCenter
                    }

                    CardButton {
                        id: photoCircle
                        objectName: "photoCircle"
                        onActivated: photoSheet.open()
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 100
                        Layout.preferredHeight: 100
                        focusRadius: width / 2
                        text: form.hasPhoto ? "Change photo" : "Add Photo"

                        Rectangle {
                            id: emptyCircle
                            anchors.fill: parent
                            radius: 50
                            color: SignInTheme.photoBackground
                            border.color: Metrics.tint(AppColors.primary, 0.35)
                            border.width: 2
                            scale: form.hasPhoto ? 0 : 1
                            visible: scale > 0
                            Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
                            Column {
                                anchors.centerIn: parent
                                spacing: Metrics.spaceXs
                                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 28; height: 28; name: "addPhoto"; color: AppColors.primary }
                                Label { text: "Add Photo"; font.pixelSize: Metrics.fontS; font.bold: true; color: AppColors.primary }
                            }
                        }

                        Item {
                            anchors.fill: parent
                            scale: form.hasPhoto ? 1 : 0
                            visible: scale > 0
                            Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }

                            Image {
                                id: photo
                                anchors.fill: parent
                                source: form.photoUrl
                                fillMode: Image.PreserveAspectCrop
                                sourceSize.width: 200
                                sourceSize.height: 200
                                visible: false
                                cache: false
                            }
                            Rectangle { id: photoMask; anchors.fill: parent; radius: 50; visible: false }
                            OpacityMask { anchors.fill: parent; source: photo; maskSource: photoMask }
                            Rectangle {
                                width: 30
                                height: 30
                                radius: 15
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                color: AppColors.primary
                                border.color: SignInTheme.onAccent
                                border.width: 2
                                AppIcon { anchors.centerIn: parent; width: 15; height: 15; name: "edit"; color: SignInTheme.onAccent }
                            }
                        }
                    }

                    Label {
                        text: "Optional"
                        font.pixelSize: Metrics.fontS
                        color: SignInTheme.caption
                        Layout.alignment: Qt.AlignHCenter
                    }

                    FieldLabel { text: "Full Name" }
                    FormField {
                        id: nameField
                        objectName: "fullNameField"
                        Layout.fillWidth: true
                        placeholderText: "Enter your full name"
                        iconName: "person"
                        errorText: form.fullNameError
                        onAccepted: emailField.field.forceActiveFocus()
                    }

                    FieldLabel { text: "Email" }
                    FormField {
                        id: emailField
                        objectName: "emailField"
                        Layout.fillWidth: true
                        placeholderText: "Enter your email"
                        iconName: "email"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        errorText: form.emailError
                        onAccepted: phoneField.field.forceActiveFocus()
                    }

                    FieldLabel { text: "Phone Number" }
                    FormField {
                        id: phoneField
                        objectName: "phoneField"
                        Layout.fillWidth: true
                        placeholderText: "Enter 10-digit number"
                        iconName: "phone"
                        inputMethodHints: Qt.ImhDigitsOnly
                        maximumLength: 10
                        errorText: form.phoneError
                        onAccepted: passwordField.field.forceActiveFocus()
                    }

                    FieldLabel { text: "Password" }
                    FormField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        placeholderText: "Create a password"
                        iconName: "lock"
                        secret: true
                        errorText: form.passwordError
                        onAccepted: confirmField.field.forceActiveFocus()
                    }

                    Rectangle {
                        objectName: "passwordHints"
                        visible: form.showHints
                        Layout.fillWidth: true
                        Layout.topMargin: Metrics.spaceXs
                        implicitHeight: hints.implicitHeight + 24
                        radius: Metrics.radiusL
                        color: SignInTheme.hintsBackground
                        border.color: SignInTheme.cardBorder
                        ColumnLayout {
                            id: hints
                            anchors.fill: parent
                            anchors.margins: Metrics.spaceL
                            spacing: Metrics.spaceS
                            Hint { objectName: "hintLength"; text: "At least 8 characters"; met: form.hasMinLength }
                            Hint { objectName: "hintLetter"; text: "Contains a letter"; met: form.hasLetter }
                            Hint { objectName: "hintDigit"; text: "Contains a number (0\u20139)"; met: form.hasDigit }
                            Hint { objectName: "hintSpecial"; text: "Contains a special character"; met: form.hasSpecial }
                        }
                    }

                    FieldLabel { text: "Confirm Password" }
                    FormField {
                        id: confirmField
                        objectName: "confirmField"
                        Layout.fillWidth: true
                        placeholderText: "Re-enter your password"
                        iconName: "lockReset"
                        secret: true
                        errorText: form.confirmationError
                        onAccepted: page.register()
                    }

                    BusyButton {
                        objectName: "createAccountButton"
                        text: "Create Account"
                        busy: form.busy
                        Layout.fillWidth: true
                        Layout.topMargin: 18
                        onClicked: page.register()
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Metrics.spaceXxl
                spacing: Metrics.spaceS
                Label { text: "Already have an account?"; color: SignInTheme.secondaryText; font.pixelSize: Metrics.fontM }
                LinkLabel {
                    objectName: "signInLink"
                    text: "Sign In"
                    onClicked: Navigation.pop(page)
                }
            }
        }
    }
}
