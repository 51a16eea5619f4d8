import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// A question asked before a change: Cancel, or the confirming button (in the danger colour
// for what cannot be undone). Only that button, or Return, says yes; `confirmed` is sent at
// most once for each opening, however often it is pressed while the dialog fades out.
// `message` is shown as plain text unless the dialog gives its own content.
Dialog {
    id: dialog

    property string message
    property string confirmText: "OK"
    property string cancelText: "Cancel"
    property color confirmColor: AppColors.primary
    // The confirming button filled with `confirmColor` and its text white, rather than
    // flat text in that colour.
    property bool confirmFilled: false
    property string confirmName: "confirmButton"
    property string cancelName: "cancelButton"
    property string messageName: "confirmMessage"
    // Whether this opening has been answered yes.
    property bool answered: false

    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(parent ? parent.width - 48 : 360, 420)

    onAboutToShow: dialog.answered = false
    onAccepted: {
        if (dialog.answered)
            return
        dialog.answered = true
        dialog.confirmed()
    }

    contentItem: Label {
        objectName: dialog.messageName
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Metrics.fontMl
    }

    // The button roles as Dialog names them (the same values): 6.4's lint tool finds them only there.
    footer: DialogButtonBox {
        Button {
            objectName: dialog.cancelName
            text: dialog.cancelText
            flat: true
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
        Button {
            objectName: dialog.confirmName
            text: dialog.confirmText
            flat: !dialog.confirmFilled
            highlighted: dialog.confirmFilled
            enabled: !dialog.answered
            Material.foreground: dialog.confirmColor
            Material.accent: dialog.confirmColor
            // The window's explicit primary colour would make a highlighted button's text
            // dark; the dark theme's is white.
            Material.theme: dialog.confirmFilled ? Material.Dark : dialog.Material.theme
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
    }
}
