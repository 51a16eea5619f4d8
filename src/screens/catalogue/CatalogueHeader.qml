pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// The white bar atop the catalogue's screens: the back button, the title with its line under
// it, and what the screen adds after them (its children).
ToolBar {
    id: bar

    // The screen the back button closes.
    required property Item screen
    property alias title: heading.title
    property alias titleName: heading.titleName
    property alias titleFont: heading.titleFont
    property alias subtitle: heading.subtitle
    property alias subtitleName: heading.subtitleName
    property alias subtitleVisible: heading.subtitleVisible
    property real endMargin: 0
    default property alias trailing: heading.trailing

    Material.background: "white"
    Material.elevation: 0
    implicitHeight: 64

    PageHeader {
        id: heading
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceXs
        anchors.rightMargin: bar.endMargin
        back: ToolButton {
            objectName: "backButton"
            ToolTip.text: "Back"
            ToolTip.visible: hovered
            contentItem: AppIcon { name: "back"; color: FolderTheme.textPrimary }
            onClicked: Navigation.pop(bar.screen)
        }
        titleColor: FolderTheme.textPrimary
        subtitleFont.pixelSize: Metrics.fontSm
        subtitleColor: FolderTheme.textSecondary
        lineSpacing: 0
    }
}
