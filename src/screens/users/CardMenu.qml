pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A user card's menu behind its three-dot button: one of the two role entries, then
// "Change Password", "Edit" and "Delete". Each entry tells what was chosen; the list decides
// what opens.
IconButton {
    id: button

    // The user's role is exactly "user": the role entry grants the administrator role.
    required property bool offersMakeAdmin

    signal makeAdmin()
    signal removeAdmin()
    signal changePassword()
    signal edit()
    signal deleteUser()

    objectName: "cardMenuButton"
    iconName: "moreVert"
    iconColor: UMTheme.mutedText
    iconStrokeWidth: 3.5
    Accessible.name: "User actions"
    // Made at the first tap: a menu for every card of a long list costs memory and time
    // while it scrolls.
    property ButtonMenu menu: null
    onClicked: {
        if (!menu)
            menu = menuComponent.createObject(button, { parent: button, button: button })
        menu.openBelow()
    }

    component MenuEntry: MenuItem {
        id: entry
        required property string iconName
        property color tint: UMTheme.darkText
        // A hidden entry takes no room in the menu.
        height: visible ? implicitHeight : 0
        contentItem: RowLayout {
            spacing: Metrics.spaceL
            AppIcon { width: 20; height: 20; name: entry.iconName; color: entry.tint }
            Label { text: entry.text; color: entry.tint; font.pixelSize: Metrics.fontM; Layout.fillWidth: true }
        }
    }

    Component {
        id: menuComponent
        ButtonMenu {
            objectName: "cardMenu"
            MenuEntry {
                objectName: "menu_make_admin"
                text: "Make Admin"
                iconName: "adminShield"
                visible: button.offersMakeAdmin
                onTriggered: button.makeAdmin()
            }
            MenuEntry {
                objectName: "menu_remove_admin"
                text: "Remove Admin"
                iconName: "shield"
                visible: !button.offersMakeAdmin
                onTriggered: button.removeAdmin()
            }
            MenuEntry {
                objectName: "menu_change_password"
                text: "Change Password"
                iconName: "key"
                onTriggered: button.changePassword()
            }
            MenuEntry {
                objectName: "menu_edit"
                text: "Edit"
                iconName: "edit"
                onTriggered: button.edit()
            }
            MenuEntry {
                objectName: "menu_delete"
                text: "Delete"
                iconName: "delete"
                tint: UMTheme.danger
                onTriggered: button.deleteUser()
            }
        }
    }
}
