pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Sign-in with e-mail and password. The view model reports the outcome and opens the
// home of the user's role.
Page {
    id: page
    objectName: "LoginPage"

    readonly property AuthViewModel auth: ViewModels.auth

    function login(): void {
        if (form.busy)
            return
        sendingFocus.hold()
        if (!form.submit(page.auth, page))
            sendingFocus.release(form.emailError !== "" ? emailField.field : passwordField.field)
    }

    SendingFocus { id: sendingFocus }

    LoginForm {
        id: form
        objectName: "loginForm"
        // A refused login is mended in the password, unless the focus was elsewhere.
        onRequestEnded: sendingFocus.giveBack(passwordField.field)
        email: emailField.text
        password: passwordField.text
    }

    background: Rectangle { color: SignInTheme.pageBackground }

    // Back to the page that opened the login (the guest home); a login opened as the
    // only page has nowhere to go back to.
    Button {
        id: backButton
        objectName: "backButton"
        z: 1
        visible: page.StackView.index > 0
        x: 20
        y: 20
        width: 46
        height: 46
        flat: true
        Accessible.name: "Back"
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

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: Math.max(content.implicitHeight + 64, height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            width: Math.min(flick.width - 40, 440)
            x: (flick.width - width) / 2
            y: Math.max(32, (flick.height - implicitHeight) / 2)
            spacing: 0

            NumberAnimation on opacity { from: 0; to: 1; duration: 500; running: true }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 76
                height: 76
                radius: 22
                color: AppColors.primary
                AppIcon { anchors.centerIn: parent; width: 36; height: 36; name: "lock"; color: SignInTheme.onAccent }
            }

            Label {
                text: "Welcome back"
                font.pixelSize: Metrics.fontDisplay
                font.bold: true
                color: SignInTheme.heading
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 22
            }
            Label {
                text: "Sign in to your account to continue."
                font.pixelSize: Metrics.fontMl
                color: SignInTheme.secondaryText
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Metrics.spaceS
            }

            Pane {
                Layout.fillWidth: true
                Layout.topMargin: 28
                padding: Metrics.spaceHuge
                Material.elevation: 2
                background: Rectangle { radius: 18; color: SignInTheme.surface; border.color: SignInTheme.cardBorder }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: Metrics.spaceM

                    Label { text: "Email"; font.pixelSize: Metrics.fontM; font.bold: true; color: SignInTheme.label }
                    FormField {
                        id: emailField
                        objectName: "emailField"
                        Layout.fillWidth: true
                        placeholderText: "Enter your email"
                        iconName: "email"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        errorText: form.emailError
                        onAccepted: passwordField.field.forceActiveFocus()
                    }

                    Label { text: "Password"; font.pixelSize: Metrics.fontM; font.bold: true; color: SignInTheme.label; Layout.topMargin: Metrics.spaceM }
                    FormField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        placeholderText: "Enter your password"
                        iconName: "lock"
                        secret: true
                        errorText: form.passwordError
                        onAccepted: page.login()
                    }

                    LinkLabel {
                        objectName: "forgotPasswordLink"
                        text: "Forgot password?"
                        Layout.alignment: Qt.AlignRight
                        Layout.topMargin: Metrics.spaceXxs
                        onClicked: Navigation.push(page, "ForgotPasswordPage")
                    }

                    BusyButton {
                        objectName: "signInButton"
                        text: "Sign In"
                        busy: form.busy
                        Layout.fillWidth: true
                        Layout.topMargin: Metrics.spaceL
                        onClicked: page.login()
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 22
                spacing: Metrics.spaceS
                Label { text: "Don't have an account?"; color: SignInTheme.secondaryText; font.pixelSize: Metrics.fontM }
                LinkLabel {
                    objectName: "registerLink"
                    text: "Register"
                    onClicked: Navigation.push(page, "RegisterPage")
                }
            }
        }
    }
}
