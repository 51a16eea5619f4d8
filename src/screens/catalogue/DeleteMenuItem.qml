import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// The red "Delete" entry of a catalogue card's menu.
MenuItem {
    objectName: "deleteItem"
    text: "Delete"
    Material.foreground: FolderTheme.danger
}
