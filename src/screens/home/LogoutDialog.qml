import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The logout confirmation. Only the red button counts as yes; closing the dialog in
// any other way counts as no.
Dialog {
    id: dialog
    objectName: "logoutDialog"

    signal confirmed()

    modal: true
    title: "Confirm Logout"
    anchors.centerIn: Overlay.overlay
    width: Math.min(380, (parent ? parent.width : 400) - 48)

    Label {
        width: parent ? parent.width : implicitWidth
        text: "Are you sure you want to logout?"
        wrapMode: Text.Wrap
        font.pixelSize: Metrics.fontMl
        color: HomeTheme.dialogText
    }

    // The button roles are declared on a type 6.4's qmllint does not see behind DialogButtonBox.
    footer: DialogButtonBox {
        Button {
            objectName: "cancelLogoutButton"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        Button {
            objectName: "confirmLogoutButton"
            text: "Logout"
            flat: true
            Material.foreground: HomeTheme.danger
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }

    onAccepted: dialog.confirmed()
}
