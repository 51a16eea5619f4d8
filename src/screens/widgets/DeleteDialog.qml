import QtQuick
import Ovik

// The question asked before something is deleted: Cancel, or Delete in the danger colour.
// `item` is what the open question is about, for the confirmed handler.
ConfirmDialog {
    id: dialog
    objectName: "deleteDialog"

    property var item: null
    property color dangerColor: AppColors.danger

    confirmText: "Delete"
    confirmColor: dialog.dangerColor
    confirmName: "confirmDelete"
    cancelName: "cancelDelete"
    messageName: "deleteMessage"
}
