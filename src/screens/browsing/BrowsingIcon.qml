import QtQuick
import Ovik

// A line symbol of the content pages: the catalogue's drawing of it when it has one, else
// the application's.
Item {
    id: icon

    property string name
    property color color: FolderTheme.textSecondary

    implicitWidth: 24
    implicitHeight: 24

    CatalogueIcon {
        id: catalogue
        anchors.fill: parent
        visible: pathOf(icon.name) !== ""
        name: visible ? icon.name : ""
        color: icon.color
    }
    AppIcon {
        anchors.fill: parent
        visible: !catalogue.visible
        name: visible ? icon.name : ""
        color: icon.color
    }
}
