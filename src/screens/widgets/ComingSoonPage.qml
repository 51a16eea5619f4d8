pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Stands in for a screen that a later part of the product brings; it shows that
// screen's title so the tile that opened it is recognisable.
Page {
    id: page
    objectName: "ComingSoonPage"

    header: ToolBar {
        Material.background: AppColors.primary
        Material.foreground: "white"

        RowLayout {
            anchors.fill: parent
            IconButton {
                objectName: "backButton"
                Accessible.name: "Back"
                onClicked: Navigation.pop(page)
                iconName: "back"
                iconColor: "white"
                iconSize: 22
            }
            Label {
                text: page.title
                textFormat: Text.PlainText
                font.pixelSize: 19
                font.bold: true
                color: "white"
                elide: Label.ElideRight
                Layout.fillWidth: true
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 88
            height: 88
            radius: 24
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.1)
            AppIcon { anchors.centerIn: parent; width: 44; height: 44; name: "construction"; color: AppColors.primary }
        }
        Label {
            objectName: "placeholderTitle"
            text: page.title
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            text: "This section is on its way. It will be available in an upcoming update."
            color: "#607D8B"
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
