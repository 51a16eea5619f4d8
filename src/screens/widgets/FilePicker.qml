pragma ComponentBehavior: Bound
import QtQuick
import Ovik

// The file picker of every screen: a file of one kind ("image", "audio", "video", or
// "any" file), or several at once with `multiple`. It opens the desktop's dialog where there
// is one and Qt's widget dialog otherwise, either of them usable by keyboard alone.
Item {
    id: picker

    property string title
    property string kind: "any"
    property bool multiple: false
    // The dialog behind the picker (tests choose in it).
    readonly property alias dialog: fileDialog
    readonly property bool opened: fileDialog.visible

    // The chosen files, never empty.
    signal chosen(var files)

    function open(): void {
        fileDialog.open(picker.Window.window)
    }

    function filtersFor(kind: string): var {
        return fileDialog.nameFiltersFor(kind)
    }

    visible: false
    width: 0
    height: 0

    FilePickerDialog {
        id: fileDialog
        objectName: "fileDialog"
        title: picker.title
        kind: picker.kind
        multiple: picker.multiple
        onAccepted: files => {
            if (files.length > 0)
                picker.chosen(files)
        }
    }
}
