pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The administrator's landing screen: who is signed in and six large tiles.
Page {
    id: page
    objectName: "AdminDashboardPage"

    property string fullName
    property string image
    property bool isAdmin: false
    property string email

    // On wide windows the content keeps a readable width, centred.
    readonly property real columnWidth: Math.min(width, 720)
    readonly property real sidePadding: (width - columnWidth) / 2 + (width < 600 ? 16 : 24)

    AdminDashboardState {
        id: dashboard
        fullName: page.fullName
        image: page.image
        isAdmin: page.isAdmin
        email: page.email
        session: ViewModels.session
        onLogoutRequested: logoutDialog.open()
    }

    background: Rectangle { color: HomeTheme.pageBackground }

    LogoutDialog {
        id: logoutDialog
        onConfirmed: dashboard.confirmLogout(page)
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: body.width

            NumberAnimation on opacity { from: 0; to: 1; duration: 500; running: true }

            Item { width: 1; height: 24 }

            Rectangle {
                id: header
                objectName: "profileHeader"
                x: page.sidePadding
                width: column.width - 2 * page.sidePadding
                height: 96
                radius: Metrics.radiusXxl
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: AppColors.primary }
                    GradientStop { position: 1; color: HomeTheme.headerGradientEnd }
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.spaceXxl
                    anchors.rightMargin: Metrics.spaceXxl
                    spacing: Metrics.spaceLx

                    AvatarCircle {
                        objectName: "dashboardAvatar"
                        size: 56
                        source: dashboard.avatarUrl
                        Rectangle { anchors.fill: parent; radius: width / 2; color: HomeTheme.avatarWash; visible: !parent.showsPicture }
                        Label {
                            objectName: "avatarInitials"
                            anchors.centerIn: parent
                            visible: !parent.showsPicture
                            text: dashboard.initials
                            textFormat: Text.PlainText
                            color: HomeTheme.onPrimary
                            font.pixelSize: 21
                            font.bold: true
                        }
                    }

                    ColumnLayout {
                        spacing: Metrics.spaceXxs
                        Layout.fillWidth: true
                        Label {
                            objectName: "dashboardName"
                            text: dashboard.displayName
                            textFormat: Text.PlainText
                            color: HomeTheme.onPrimary
                            font.pixelSize: Metrics.fontXlx
                            font.bold: true
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            text: page.email
                            textFormat: Text.PlainText
                            visible: text !== ""
                            color: HomeTheme.onPrimarySecondary
                            font.pixelSize: Metrics.fontSm
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }

                    Rectangle {
                        radius: 11
                        color: HomeTheme.badgeFill
                        border.color: HomeTheme.badgeBorder
                        implicitWidth: adminBadge.implicitWidth + 22
                        implicitHeight: 24
                        Label {
                            id: adminBadge
                            anchors.centerIn: parent
                            text: "Admin"
                            color: HomeTheme.onPrimary
                            font.pixelSize: Metrics.fontS
                            font.bold: true
                        }
                    }
                }
            }

            Label {
                x: page.sidePadding + 2
                topPadding: 26
                bottomPadding: Metrics.spaceL
                text: "Quick Actions"
                font.pixelSize: Metrics.fontXl
                font.bold: true
                color: HomeTheme.heading
            }

            Grid {
                id: grid
                objectName: "tileGrid"
                // Two columns at every width; the tiles stay 1.1 times as wide as high.
                readonly property real cellWidth: (column.width - 2 * page.sidePadding - columnSpacing) / 2
                x: page.sidePadding
                columns: 2
                columnSpacing: Metrics.spaceLx
                rowSpacing: Metrics.spaceLx

                Repeater {
                    model: dashboard.tiles
                    delegate: HomeTileCard {
                        required property var modelData
                        tile: modelData
                        width: grid.cellWidth
                        height: grid.cellWidth / 1.1
                        iconSize: 28 - 8
                        entranceStepMs: 40
                        enabled: !dashboard.isLoggingOut
                        onTileActivated: tileId => dashboard.activate(tileId, page)
                    }
                }
            }

            Item { width: 1; height: 32 }
        }
    }
}
