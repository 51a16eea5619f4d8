pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The signed-in learner's home (also an administrator's learner view).
Page {
    id: page
    objectName: "UserHomePage"

    property string fullName
    property string image
    property bool isAdmin: false
    property bool fromAdmin: false
    property string email

    readonly property responsiveDimensions dims: HomeLayout.dimensions(width, height, HomeLayout.Learner)

    UserHomeState {
        id: home
        fullName: page.fullName
        image: page.image
        isAdmin: page.isAdmin
        fromAdmin: page.fromAdmin
        email: page.email
        session: ViewModels.session
        onLogoutRequested: logoutDialog.open()
    }

    Component.onCompleted: home.load()

    background: Rectangle { color: HomeTheme.pageBackground }

    LogoutDialog {
        id: logoutDialog
        onConfirmed: ViewModels.auth.submitLogout(page)
    }

    HomeDrawer {
        id: drawer
        shownWith: page
        tiles: home.tiles
        name: home.drawerName
        email: home.shownEmail
        badge: home.roleBadge
        badgeColor: home.isAdmin ? HomeTheme.adminBadge : HomeTheme.learnerBadge
        onActivated: tileId => home.activate(tileId, page)

        avatar: AvatarCircle {
            size: 54
            source: home.avatarUrl
            Label {
                anchors.centerIn: parent
                visible: !parent.showsPicture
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

        AvatarCircle {
            objectName: "topAvatar"
            size: 42
            source: home.avatarUrl
            Label {
                objectName: "avatarInitials"
                anchors.centerIn: parent
                visible: !parent.showsPicture
                text: home.initials
                textFormat: Text.PlainText
                color: UMTheme.avatarAccent
                font.pixelSize: Metrics.fontL
                font.bold: true
            }
        }
    }
}
