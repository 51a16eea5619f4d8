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

    header: TitleBar {
        Material.background: AppColors.primary
        Material.foreground: SignInTheme.onAccent
        page: page
        title: "Forgot Password"
        titleFont.pixelSize: Metrics.fontXlx
    }

    ColumnLayout {
        x: Math.max(20, (parent.width - width) / 2)
        y: 40
        width: Math.min(parent.width - 40, 440)
        spacing: Metrics.spaceXxl

        Label {
            text: "Contact to Admin"
            font.pixelSize: Metrics.fontHeadline
            font.bold: true
            color: SignInTheme.heading
            Layout.alignment: Qt.AlignHCenter
        }

        Button {
            id: facebookButton
            objectName: "contactFacebookButton"
            text: "Contact via Facebook"
            Layout.fillWidth: true
            implicitHeight: 52
            font.pixelSize: Metrics.fontL
            font.bold: true
            font.capitalization: Font.MixedCase
            onClicked: links.tapContactAdmin()
            contentItem: RowLayout {
                spacing: Metrics.spaceMl
                Item { Layout.fillWidth: true }
                AppIcon { Layout.preferredWidth: 22; Layout.preferredHeight: 22; name: "facebook"; color: SignInTheme.onAccent }
                Label { text: "Contact via Facebook"; color: SignInTheme.onAccent; font.pixelSize: Metrics.fontL; font.bold: true }
                Item { Layout.fillWidth: true }
            }
            background: Rectangle {
                radius: Metrics.radiusL
                color: facebookButton.down ? SignInTheme.contactButtonPressed : SignInTheme.contactButton
            }
        }
    }
}
