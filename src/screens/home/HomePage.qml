pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The visitor's home, without a session: sign-in, notices, free content and contact.
Page {
    id: page
    objectName: "HomePage"

    property string fullName

    readonly property responsiveDimensions dims: HomeLayout.dimensions(width, height, HomeLayout.Guest)

    GuestHomeState {
        id: home
        fullName: page.fullName
    }

    background: Rectangle { color: HomeTheme.pageBackground }

    component InitialsBox: Rectangle {
        property int side: 42
        width: side
        height: side
        radius: side * 0.28
        color: Metrics.tint(AppColors.primary, 0.12)
        border.color: Metrics.tint(AppColors.primary, 0.25)
        border.width: 1
    }

    HomeDrawer {
        id: drawer
        shownWith: page
        tiles: home.tiles
        name: home.shownName
        badge: "Guest"
        badgeColor: HomeTheme.guestBadge
        onActivated: tileId => home.activate(tileId, page)

        avatar: InitialsBox {
            side: 54
            color: HomeTheme.badgeFill
            border.color: HomeTheme.badgeBorder
            Label {
                anchors.centerIn: parent
                text: home.initials
                textFormat: Text.PlainText
                color: HomeTheme.onPrimary
                font.pixelSize: Metrics.fontXxl
                font.bold: true
            }
        }
    }

    HomeContent {
        anchors.fill: parent
        dims: page.dims
        welcomeText: home.welcomeText
        tiles: home.tiles
        onMenuClicked: drawer.open()
        onActivated: tileId => home.activate(tileId, page)

        InitialsBox {
            Label {
                objectName: "avatarInitials"
                anchors.centerIn: parent
                text: home.initials
                textFormat: Text.PlainText
                color: AppColors.primary
                font.pixelSize: Metrics.fontL
                font.bold: true
            }
        }
    }
}
