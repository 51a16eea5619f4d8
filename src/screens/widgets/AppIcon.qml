import QtQuick
import Ovik

// A line icon of the Icons table, drawn in one colour. The drawing is a picture made once
// for each name, colour and size and shared by every icon that shows it, so a list's cards
// paint nothing of their own while they scroll.
Item {
    id: icon

    property string name
    property color color: AppColors.icon
    property real strokeWidth: 2
    // Closed shapes (the play triangle) may be filled as well as outlined.
    property bool filled: false

    implicitWidth: 24
    implicitHeight: 24

    Image {
        anchors.fill: parent
        visible: icon.width > 0 && icon.height > 0
        source: visible ? AssetImages.lineIcon(Icons.path(icon.name), icon.strokeWidth, icon.filled, icon.color) : ""
        sourceSize.width: Math.ceil(icon.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(icon.height * Screen.devicePixelRatio)
        smooth: true
    }
}
