import QtQuick
import QtQuick.Controls
import Ovik

// The top row of a home screen: the drawer button, the product's name and motto, and
// whatever the screen puts at the right (its avatar).
Item {
    id: bar

    default property alias trailing: trailingSlot.data

    signal menuClicked()

    implicitHeight: 56

    IconButton {
        id: menu
        objectName: "menuButton"
        Accessible.name: "Open menu"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        onClicked: bar.menuClicked()
        iconName: "menu"
        iconColor: HomeTheme.icon
        iconSize: 24
    }

    Column {
        anchors.left: menu.right
        anchors.leftMargin: Metrics.spaceMl
        anchors.right: trailingSlot.left
        anchors.rightMargin: Metrics.spaceMl
        anchors.verticalCenter: parent.verticalCenter
        Label {
            text: "OVIK UBT"
            font.pixelSize: Metrics.fontXxl
            font.bold: true
            font.letterSpacing: 0.5
            color: AppColors.primary
        }
        Label {
            text: "Empower Your Future"
            font.pixelSize: Metrics.fontS
            color: HomeTheme.secondaryText
        }
    }

    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
