import QtQuick
import QtQuick.Controls
import Ovik

// The square back button of the content pages' headers.
ToolButton {
    id: button

    objectName: "backButton"
    implicitWidth: 40
    implicitHeight: 40
    background: Rectangle {
        radius: Metrics.radiusL
        color: button.down ? BrowsingTheme.banner : FolderTheme.cardColor
        border.color: FolderTheme.cardBorder
    }
    contentItem: Item {
        BrowsingIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "back"
            color: FolderTheme.textPrimary
        }
    }
}
