pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Sets a new password for one user: two hidden fields, the six rules checked as the
// administrator types (shown from the first typed character on), and a button that sends
// the password only when every rule holds, then closes the sheet (a refusal keeps it open).
UMSheet {
    id: sheet
    objectName: "userPasswordSheet"

    property alias viewModel: sheetState.viewModel
    property alias context: sheetState.context
    property alias user: sheetState.user

    title: "Change Password"
    iconName: "key"
    initialFocus: passwordField.field

    function submit(): void {
        if (!sheet.beginSend())
            return
        if (!sheetState.submit())
            sheet.endSend(false)
    }

    // Closing the sheet takes back a change still waiting to be sent, from the moment the
    // sheet starts to slide away.
    onAboutToHide: sheetState.dismissed()
    onClosed: sheet.destroy()

    UserPasswordSheetState {
        id: sheetState
        objectName: "passwordState"
        password: passwordField.text
        confirmation: confirmField.text
        onFocusReleaseRequested: sheet.forceActiveFocus()
        onCloseRequested: sheet.close()
        onFinished: done => sheet.endSend(done)
    }

    component RuleRow: RowLayout {
        id: rule
        required property bool met
        required property string label
        spacing: Metrics.spaceMl
        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: UMTheme.ruleMetIcon
                opacity: rule.met ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                AppIcon { anchors.centerIn: parent; width: 12; height: 12; name: "check"; color: "white"; strokeWidth: 3 }
            }
            AppIcon {
                anchors.fill: parent
                name: "circle"
                color: UMTheme.ruleUnmetIcon
                opacity: rule.met ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
        Label {
            objectName: "ruleLabel"
            text: rule.label
            font.pixelSize: Metrics.fontSm
            font.weight: rule.met ? Font.DemiBold : Font.Normal
            color: rule.met ? UMTheme.ruleMetText : UMTheme.ruleUnmetText
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
    }

    UMFormField {
        id: passwordField
        objectName: "newPasswordField"
        Layout.fillWidth: true
        label: "New Password"
        iconName: "lock"
        secret: true
        field.inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onAccepted: confirmField.field.forceActiveFocus()
    }
    UMFormField {
        id: confirmField
        objectName: "confirmPasswordField"
        Layout.fillWidth: true
        label: "Confirm Password"
        iconName: "lockReset"
        secret: true
        field.inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onAccepted: sheet.submit()
    }

    // The panel's room is kept from the opening: the sheet, held at the window's foot, would
    // otherwise grow upward when it appears and move the fields from under the pointer.
    Item {
        Layout.fillWidth: true
        implicitHeight: rulesPanel.implicitHeight

        Rectangle {
            id: rulesPanel
            objectName: "rulesPanel"
            visible: sheetState.touched
            width: parent.width
            implicitHeight: rules.implicitHeight + 28
            radius: Metrics.radiusL
            color: UMTheme.rulesFill
            border.width: 1
            border.color: UMTheme.borderGrey

            ColumnLayout {
                id: rules
                x: 14
                y: 14
                width: parent.width - 28
                spacing: Metrics.spaceM
                Label {
                    text: "Password requirements"
                    font.pixelSize: Metrics.fontSm
                    font.bold: true
                    color: UMTheme.darkText
                }
                RuleRow { objectName: "rule_length"; met: sheetState.hasMinLength; label: "At least 8 characters" }
                RuleRow { objectName: "rule_upper"; met: sheetState.hasUppercase; label: "One uppercase letter (A–Z)" }
                RuleRow { objectName: "rule_lower"; met: sheetState.hasLowercase; label: "One lowercase letter (a–z)" }
                RuleRow { objectName: "rule_digit"; met: sheetState.hasDigit; label: "One number (0–9)" }
                RuleRow { objectName: "rule_special"; met: sheetState.hasSpecial; label: "One special character (!@#$…)" }
                RuleRow { objectName: "rule_match"; met: sheetState.passwordsMatch; label: "Passwords match" }
            }
        }
    }

    Button {
        id: submitButton
        objectName: "changePasswordButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 52
        Layout.topMargin: Metrics.spaceS
        enabled: !sheetState.busy
        font.capitalization: Font.MixedCase
        onClicked: sheet.submit()

        contentItem: Item {
            Label {
                anchors.centerIn: parent
                visible: !sheetState.busy
                text: "Change Password"
                color: "white"
                font.pixelSize: Metrics.fontL
                font.bold: true
            }
            BusyIndicator {
                objectName: "passwordSpinner"
                anchors.centerIn: parent
                visible: sheetState.busy
                running: visible
                width: 24
                height: 24
                Material.accent: "white"
            }
        }
        background: Rectangle {
            objectName: "changePasswordBackground"
            radius: Metrics.radiusL
            color: sheetState.allValid ? UMTheme.accent : UMTheme.borderGrey
            opacity: submitButton.down ? 0.85 : 1
        }
    }
}
