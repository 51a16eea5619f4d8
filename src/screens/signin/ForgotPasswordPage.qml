pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Passwords are reset by the administrator; this page points the user there.
Page {
    id: page
    objectName: "ForgotPasswordPage"

    ContactLinks { id: links }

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
                text: "Forgot Password"
                color: "white"
                font.pixelSize: 19
                font.bold: true
                Layout.fillWidth: true
            }
        }
    }

    ColumnLayout {
        x: Math.max(20, (parent.width - width) / 2)
        y: 40
        width: Math.min(parent.width - 40, 440)
        spacing: 20

        Label {
            text: "Contact to Admin"
            font.pixelSize: 24
            font.bold: true
            color: "#1C2340"
            Layout.alignment: Qt.AlignHCenter
        }

        Button {
            id: facebookButton
            objectName: "contactFacebookButton"
            text: "Contact via Facebook"
            Layout.fillWidth: true
            implicitHeight: 52
            font.pixelSize: 16
            font.bold: true
            font.capitalization: Font.MixedCase
            onClicked: links.tapContactAdmin()
            contentItem: RowLayout {
                spacing: 10
                Item { Layout.fillWidth: true }
                AppIcon { Layout.preferredWidth: 22; Layout.preferredHeight: 22; name: "facebook"; color: "white" }
                Label { text: "Contact via Facebook"; color: "white"; font.pixelSize: 16; font.bold: true }
                Item { Layout.fillWidth: true }
            }
            background: Rectangle {
                radius: 12
                color: facebookButton.down ? "#00796B" : "#00897B"
            }
        }
    }
}
