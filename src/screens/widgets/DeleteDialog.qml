import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// The question asked before something is deleted: Cancel, or Delete in the danger colour.
// Only Delete accepts; `item` is what the open question is about, for the accepted handler.
Dialog {
    id: dialog
    objectName: "deleteDialog"

    property var item: null
    property string message
    property color dangerColor: AppColors.danger

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(parent ? parent.width - 48 : 360, 420)

    Label {
        objectName: "deleteMessage"
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: dialog.message
    }
    // The button roles are declared on a type 6.4's qmllint does not see behind DialogButtonBox.
    footer: DialogButtonBox {
        Button {
            objectName: "cancelDelete"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        Button {
            objectName: "confirmDelete"
            text: "Delete"
            flat: true
            Material.foreground: dialog.dangerColor
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}
