pragma ComponentBehavior: Bound
import QtCore
import QtQuick
import QtQuick.Dialogs
import Ovik

// The file picker of every screen: a file of one kind ("image", "audio", "video", or
// "any" file). With `multiple` several files are chosen at once, in the system's dialog
// where the application can show one; Qt Quick's own dialog picks one file at a time.
Item {
    id: picker

    property string title
    property string kind: "any"
    property bool multiple: false
    // Qt Quick's dialog, for one file.
    readonly property alias dialog: oneFile
    readonly property bool opened: oneFile.visible || severalFiles.visible

    // The chosen files, never empty.
    signal chosen(var files)

    function open(): void {
        if (multiple && severalFiles.available)
            severalFiles.open()
        else
            oneFile.open()
    }

    function filtersFor(kind: string): var {
        switch (kind) {
        case "image": return ["Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        case "audio": return ["Audio (*.mp3 *.wav *.ogg *.m4a *.aac)"]
        case "video": return ["Video (*.mp4 *.mov *.avi *.mkv *.webm)"]
        }
        return []
    }

    visible: false
    width: 0
    height: 0

    FileDialog {
        id: oneFile
        title: picker.title
        fileMode: FileDialog.OpenFile
        nameFilters: picker.filtersFor(picker.kind)
        currentFolder: StandardPaths.writableLocation(StandardPaths.HomeLocation)
        onAccepted: picker.chosen([selectedFile])
    }

    SeveralFilesDialog {
        id: severalFiles
        objectName: "severalFilesDialog"
        title: picker.title
        nameFilters: picker.filtersFor(picker.kind)
        onAccepted: files => {
            if (files.length > 0)
                picker.chosen(files)
        }
    }
}
