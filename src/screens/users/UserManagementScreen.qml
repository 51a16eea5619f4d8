pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The administrator's users: the count, a search, the role chips, the paged user cards with
// their menus, and the "Add User" button. Everything shown lives in the shared
// ManageUserViewModel, so the search and role left by another screen still apply.
Page {
    id: page
    objectName: "UserManagementScreen"

    readonly property ManageUserViewModel viewModel: ViewModels.manageUser

    background: Rectangle { color: UMTheme.pageBackground }

    Component.onCompleted: {
        page.viewModel.openList(page)
        fabIn.start()
    }

    function showAddSheet(): void {
        const sheet = formSheet.createObject(page, { viewModel: page.viewModel, context: page }) as T.Popup
        sheet.open()
    }

    Component { id: formSheet; UserFormSheet {} }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Metrics.spaceXl
        spacing: Metrics.spaceLx

        // Header: back, title and the count.
        PageHeader {
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
            spacing: Metrics.spaceLx
            back: AbstractButton {
                objectName: "backButton"
                implicitWidth: 42
                implicitHeight: 42
                Accessible.name: "Back"
                onClicked: Navigation.pop(page)
                background: Rectangle {
                    radius: Metrics.radiusL
                    color: "white"
                    border.width: 1
                    border.color: UMTheme.borderGrey
                }
                contentItem: Item {
                    AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "back"; color: UMTheme.darkText }
                }
            }
            title: "Users"
            titleFont.pixelSize: Metrics.fontHeadline
            titleColor: UMTheme.darkText
            subtitle: page.viewModel.total + " members total"
            subtitleName: "membersTotal"
            subtitleFont.pixelSize: Metrics.fontSm
            subtitleColor: UMTheme.mutedText
            lineSpacing: Metrics.spaceXxs
        }

        UserSearchBar {
            viewModel: page.viewModel
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
        }

        UserFilterChips {
            id: chips
            viewModel: page.viewModel
            Layout.fillWidth: true
            Layout.topMargin: -chips.ringRoom
            Layout.bottomMargin: -chips.ringRoom
        }

        UserList {
            viewModel: page.viewModel
            screen: page
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    RoundButton {
        id: fab
        objectName: "addUserButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Metrics.spaceHuge
        width: implicitContentWidth + 40
        height: 52
        radius: 26
        scale: 0
        Accessible.name: "Add User"
        Material.background: UMTheme.accent
        onClicked: page.showAddSheet()
        NumberAnimation { id: fabIn; target: fab; property: "scale"; from: 0; to: 1; duration: 300; easing.type: Easing.OutElastic }
        contentItem: FabLabel {}
    }

    // The add button's icon and text, centred in the button; as wide and high as they are.
    component FabLabel: Item {
        implicitWidth: fabRow.implicitWidth
        implicitHeight: fabRow.implicitHeight
        RowLayout {
            id: fabRow
            anchors.centerIn: parent
            spacing: Metrics.spaceM
            AppIcon { width: 20; height: 20; name: "personAdd"; color: "white" }
            Label { text: "Add User"; color: "white"; font.pixelSize: Metrics.fontMl; font.bold: true }
        }
    }
}
