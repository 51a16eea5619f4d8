pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// How to reach the platform's operators. A card opens its link; its copy icon copies
// the value instead.
Page {
    id: page
    objectName: "ContactUsPage"

    ContactLinks {
        id: links
        onSnackBarRequested: (message, success) => snackBar.show(message, success, 2000)
    }

    SnackBar { id: snackBar }

    header: TitleBar {
        Material.background: ContactTheme.accent
        Material.foreground: ContactTheme.barText
        Material.elevation: 2
        page: page
        title: "Contact Us"
        titleFont.pixelSize: Metrics.fontXlx
    }

    component ContactCard: ItemDelegate {
        id: card

        required property string iconName
        required property string cardTitle
        required property string value
        required property string copyText

        signal tapped()

        Layout.fillWidth: true
        Layout.topMargin: Metrics.spaceM
        Layout.bottomMargin: Metrics.spaceM
        padding: Metrics.spaceXl
        Accessible.name: cardTitle
        onClicked: card.tapped()

        background: Rectangle {
            radius: Metrics.radiusL
            color: card.down ? ContactTheme.cardPressed : (card.hovered ? ContactTheme.cardHovered : ContactTheme.cardFill)
            border.color: ContactTheme.cardBorder
            Behavior on color { ColorAnimation { duration: 120 } }
        }

        contentItem: RowLayout {
            spacing: Metrics.spaceXl
            AppIcon {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                name: card.iconName
                color: ContactTheme.accent
            }
            ColumnLayout {
                spacing: Metrics.spaceXxs
                Layout.fillWidth: true
                Label { text: card.cardTitle; font.pixelSize: Metrics.fontL; font.bold: true; color: ContactTheme.cardTitle }
                Label {
                    objectName: "cardValue"
                    text: card.value
                    font.pixelSize: Metrics.fontM
                    color: ContactTheme.cardValue
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            IconButton {
                objectName: "copyButton"
                Accessible.name: "Copy " + card.cardTitle
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                onClicked: links.copy(card.copyText)
                iconName: "copy"
                iconColor: ContactTheme.copyIcon
                iconSize: 20
            }
        }
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(16, (body.width - width) / 2)
            y: 16
            width: Math.min(body.width - 32, 640)
            spacing: 0

            Label {
                text: "Get in Touch"
                color: ContactTheme.accent
                font.pixelSize: 26
                font.bold: true
            }
            Label {
                text: "Reach out to us through any of the following methods:"
                color: ContactTheme.intro
                font.pixelSize: Metrics.fontMl
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: Metrics.spaceS
                Layout.bottomMargin: Metrics.spaceHuge
            }

            ContactCard {
                objectName: "emailCard"
                iconName: "email"
                cardTitle: "Email"
                value: links.email
                copyText: links.email
                onTapped: links.tapEmail()
            }
            ContactCard {
                objectName: "phoneCard"
                iconName: "phone"
                cardTitle: "Phone"
                value: links.phone
                copyText: links.phone
                onTapped: links.tapPhone()
            }
            ContactCard {
                objectName: "locationCard"
                iconName: "mapPin"
                cardTitle: "Location"
                value: "Google Maps"
                copyText: links.mapLink
                onTapped: links.tapMap()
            }
            ContactCard {
                objectName: "facebookCard"
                iconName: "facebook"
                cardTitle: "Facebook"
                value: links.facebookHandle
                copyText: links.facebookUrl
                onTapped: links.tapFacebook()
            }
        }
    }
}
