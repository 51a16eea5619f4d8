import QtQuick
import QtQuick.Controls
import Ovik

// A tool button showing one of our line icons.
ToolButton {
    id: button

    property string iconName
    property color iconColor: AppColors.icon
    property real iconSize: 22
    property bool iconFilled: false
    property real iconStrokeWidth: 2

    contentItem: Item {
        implicitWidth: button.iconSize
        implicitHeight: button.iconSize
        AppIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            name: button.iconName
            color: button.iconColor
            filled: button.iconFilled
            strokeWidth: button.iconStrokeWidth
        }
    }
}
