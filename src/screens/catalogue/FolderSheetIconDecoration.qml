import QtQuick
import Ovik

// The tinted badge behind the icon in a catalogue sheet's header.
Rectangle {
    implicitWidth: 40
    implicitHeight: 40
    radius: FolderTheme.sheetIconRadius
    color: FolderTheme.sheetIconColor
}
