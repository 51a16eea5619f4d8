import QtQuick
import QtQuick.Controls
import Ovik

// The logout confirmation. Only the red button counts as yes; closing the dialog in
// any other way counts as no.
ConfirmDialog {
    id: dialog
    objectName: "logoutDialog"

    title: "Confirm Logout"
    width: Math.min(380, (parent ? parent.width : 400) - 48)
    message: "Are you sure you want to logout?"
    confirmText: "Logout"
    confirmColor: HomeTheme.danger
    confirmName: "confirmLogoutButton"
    cancelName: "cancelLogoutButton"

    contentItem: Label {
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: Metrics.fontMl
        color: HomeTheme.dialogText
    }
}
