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

    readonly property color teal: "#00897B"

    ContactLinks {
        id: links
        onSnackBarRequested: (message, success) => snackBar.show(message, success, 2000)
    }

    SnackBar { id: snackBar }

    header: ToolBar {
        Material.background: page.teal
        Material.foreground: "white"
        Material.elevation: 2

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
                text: "Contact Us"
                color: "white"
                font.pixelSize: 19
                font.bold: true
                Layout.fillWidth: true
            }
        }
    }

    component ContactCard: ItemDelegate {
        id: card

        required property string iconName
        required property string cardTitle
        required property string value
        required property string copyText

        signal tapped()

        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        padding: 16
        Accessible.name: cardTitle
        onClicked: card.tapped()

        background: Rectangle {
            radius: 12
            color: card.down ? "#EEF7F6" : (card.hovered ? "#F8FBFB" : "white")
            border.color: "#E3E8F0"
            Behavior on color { ColorAnimation { duration: 120 } }
        }

        contentItem: RowLayout {
            spacing: 16
            AppIcon {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                name: card.iconName
                color: page.teal
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label { text: card.cardTitle; font.pixelSize: 16; font.bold: true; color: "#1F2544" }
                Label {
                    objectName: "cardValue"
                    text: card.value
                    font.pixelSize: 14
                    color: "#1E66D0"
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
                iconColor: "#8A93A6"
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
                color: page.teal
                font.pixelSize: 26
                font.bold: true
            }
            Label {
                text: "Reach out to us through any of the following methods:"
                color: "#6B7490"
                font.pixelSize: 15
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 24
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
