pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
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
        formSheet.createObject(page, { viewModel: page.viewModel, context: page }).open()
    }
    function showEditSheet(record: var): void {
        formSheet.createObject(page, { viewModel: page.viewModel, context: page, user: record }).open()
    }
    function showPasswordSheet(record: var): void {
        passwordSheet.createObject(page, { viewModel: page.viewModel, context: page, user: record }).open()
    }
    function confirm(kind: string, record: var, name: string): void {
        confirmDialog.kind = kind
        confirmDialog.record = record
        confirmDialog.name = name
        confirmDialog.open()
    }

    Component { id: formSheet; UserFormSheet {} }
    Component { id: passwordSheet; UserPasswordSheet {} }

    component FilterChip: AbstractButton {
        id: chip
        required property string label
        required property string role
        readonly property bool selected: page.viewModel.role === role
        objectName: "chip_" + (role === "" ? "all" : role)
        implicitHeight: 36
        implicitWidth: chipText.implicitWidth + 36
        onClicked: {
            page.viewModel.role = chip.role
            page.viewModel.loadUsers(chip)
        }
        background: Rectangle {
            radius: 18
            color: chip.selected ? UMTheme.accent : "white"
            border.width: chip.selected ? 0 : 1
            border.color: UMTheme.borderGrey
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        contentItem: Label {
            id: chipText
            text: chip.label
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 14
            font.bold: chip.selected
            color: chip.selected ? "white" : UMTheme.mutedText
            Behavior on color { ColorAnimation { duration: 200 } }
        }
    }

    component RoleBadge: Rectangle {
        id: badge
        required property bool isAdmin
        objectName: "roleBadge"
        implicitWidth: badgeText.implicitWidth + 16
        implicitHeight: badgeText.implicitHeight + 6
        radius: UMTheme.roleBadgeRadius
        color: UMTheme.roleBadgeColor(badge.isAdmin)
        Label {
            id: badgeText
            objectName: "roleBadgeText"
            anchors.centerIn: parent
            text: badge.isAdmin ? "Admin" : "User"
            font.pixelSize: 11
            font.bold: true
            color: UMTheme.roleBadgeTextColor(badge.isAdmin)
        }
    }

    component MenuEntry: MenuItem {
        id: entry
        required property string iconName
        property color tint: UMTheme.darkText
        // A hidden entry takes no room in the menu.
        height: visible ? implicitHeight : 0
        contentItem: RowLayout {
            spacing: 12
            AppIcon { width: 20; height: 20; name: entry.iconName; color: entry.tint }
            Label { text: entry.text; color: entry.tint; font.pixelSize: 14; Layout.fillWidth: true }
        }
    }

    component UserCard: Item {
        id: card
        required property int index
        required property var record
        required property bool hasId
        required property string title
        required property string dialogName
        required property string email
        required property string phone
        required property string imageUrl
        required property string initials
        required property bool isAdmin
        required property bool offersMakeAdmin

        objectName: "userCard_" + index
        width: ListView.view ? ListView.view.width : 400
        height: face.height + 12
        opacity: 0
        NumberAnimation on opacity {
            from: 0; to: 1
            duration: UMTheme.userCardEntranceMs(card.index)
            easing.type: Easing.OutCubic
        }

        Rectangle {
            id: face
            width: parent.width
            height: content.implicitHeight + 28
            radius: UMTheme.cardRadius
            color: "white"
            border.width: 1
            border.color: UMTheme.borderGrey
            layer.enabled: true
            layer.effect: DropShadow {
                verticalOffset: UMTheme.cardShadowOffsetY
                radius: UMTheme.cardShadowBlur
                samples: 21
                color: UMTheme.cardShadow
                transparentBorder: true
            }

            RowLayout {
                id: content
                x: 14
                y: 14
                width: parent.width - 22
                spacing: 14

                AvatarCircle {
                    objectName: "userAvatar"
                    size: 48
                    source: card.imageUrl
                    Layout.alignment: Qt.AlignTop
                    Label {
                        objectName: "avatarInitials"
                        anchors.centerIn: parent
                        visible: card.imageUrl === ""
                        text: card.initials
                        font.pixelSize: 17
                        font.bold: true
                        color: UMTheme.accent
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label {
                        objectName: "cardTitle"
                        text: card.title
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.bold: true
                        color: UMTheme.darkText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "cardEmail"
                        text: card.email
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: UMTheme.mutedText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "cardPhone"
                        visible: card.phone !== ""
                        text: card.phone
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: UMTheme.mutedText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    RoleBadge { isAdmin: card.isAdmin; Layout.topMargin: 4 }
                }

                IconButton {
                    objectName: "cardMenuButton"
                    // Every entry acts on the user's id: a record without one offers none.
                    visible: card.hasId
                    Layout.alignment: Qt.AlignTop
                    iconName: "moreVert"
                    iconColor: UMTheme.mutedText
                    iconStrokeWidth: 3.5
                    Accessible.name: "User actions"
                    onClicked: menu.popup()

                    Menu {
                        id: menu
                        objectName: "cardMenu"
                        MenuEntry {
                            objectName: "menu_make_admin"
                            text: "Make Admin"
                            iconName: "adminShield"
                            visible: card.offersMakeAdmin
                            onTriggered: page.confirm("make_admin", card.record, card.dialogName)
                        }
                        MenuEntry {
                            objectName: "menu_remove_admin"
                            text: "Remove Admin"
                            iconName: "shield"
                            visible: !card.offersMakeAdmin
                            onTriggered: page.confirm("remove_admin", card.record, card.dialogName)
                        }
                        MenuEntry {
                            objectName: "menu_change_password"
                            text: "Change Password"
                            iconName: "key"
                            onTriggered: page.showPasswordSheet(card.record)
                        }
                        MenuEntry {
                            objectName: "menu_edit"
                            text: "Edit"
                            iconName: "edit"
                            onTriggered: page.showEditSheet(card.record)
                        }
                        MenuEntry {
                            objectName: "menu_delete"
                            text: "Delete"
                            iconName: "delete"
                            tint: UMTheme.danger
                            onTriggered: page.confirm("delete", card.record, card.dialogName)
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: confirmDialog
        objectName: "confirmDialog"

        property string kind
        property var record
        property string name
        readonly property bool destructive: kind !== "make_admin"

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 420)
        modal: true
        title: kind === "delete" ? "Delete User" : kind === "make_admin" ? "Make Admin" : "Remove Admin"

        contentItem: Label {
            objectName: "confirmText"
            text: confirmDialog.kind === "delete"
                  ? "Remove " + confirmDialog.name + " permanently? This cannot be undone."
                  : confirmDialog.kind === "make_admin"
                    ? "Grant Admin role to " + confirmDialog.name + "?"
                    : "Remove the Admin role of " + confirmDialog.name + "?"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: UMTheme.darkText
        }

        footer: DialogButtonBox {
            Button {
                objectName: "confirmCancel"
                text: "Cancel"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "confirmAccept"
                text: confirmDialog.kind === "delete" ? "Delete" : confirmDialog.kind === "make_admin" ? "Make Admin" : "Remove"
                flat: true
                Material.foreground: confirmDialog.destructive ? UMTheme.danger : UMTheme.accent
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }

        onAccepted: {
            // The dialog is closed before the change starts; the banner tells its outcome.
            if (kind === "delete")
                page.viewModel.requestDelete(page, record)
            else if (kind === "make_admin")
                page.viewModel.requestMakeAdmin(page, record)
            else
                page.viewModel.requestRemoveAdmin(page, record)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 14

        // Header: back, title and the count.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 14
            AbstractButton {
                objectName: "backButton"
                implicitWidth: 42
                implicitHeight: 42
                Accessible.name: "Back"
                onClicked: Navigation.pop(page)
                background: Rectangle {
                    radius: 12
                    color: "white"
                    border.width: 1
                    border.color: UMTheme.borderGrey
                }
                contentItem: Item {
                    AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "back"; color: UMTheme.darkText }
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    text: "Users"
                    font.pixelSize: 24
                    font.bold: true
                    color: UMTheme.darkText
                }
                Label {
                    objectName: "membersTotal"
                    text: page.viewModel.total + " members total"
                    font.pixelSize: 13
                    color: UMTheme.mutedText
                }
            }
        }

        // Search: every change goes to the view model, which waits for a pause in typing.
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.preferredHeight: 48
            radius: UMTheme.searchRadius
            color: "white"
            border.width: 1
            border.color: searchField.activeFocus ? UMTheme.accent : UMTheme.borderGrey
            layer.enabled: true
            layer.effect: DropShadow {
                verticalOffset: UMTheme.searchShadowOffsetY
                radius: UMTheme.searchShadowBlur
                samples: 17
                color: UMTheme.searchShadow
                transparentBorder: true
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 10
                AppIcon { width: 20; height: 20; name: "search"; color: UMTheme.mutedText }
                TextField {
                    id: searchField
                    objectName: "userSearchField"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    background: null
                    topPadding: 0
                    bottomPadding: 0
                    leftPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    placeholderText: "Search by name or email…"
                    font.pixelSize: 15
                    selectByMouse: true
                    onTextChanged: page.viewModel.searchUsers(searchField, text)
                }
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            contentWidth: chips.implicitWidth + 32
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chips
                x: 16
                spacing: 10
                FilterChip { label: "All"; role: "" }
                FilterChip { label: "Users"; role: "user" }
                FilterChip { label: "Admins"; role: "admin" }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "listSpinner"
                anchors.centerIn: parent
                visible: list.count === 0 && page.viewModel.isLoading
                running: visible
            }

            ColumnLayout {
                objectName: "emptyState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 360)
                visible: list.count === 0 && !page.viewModel.isLoading
                spacing: 10
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 84
                    height: 84
                    radius: 42
                    color: UMTheme.withAlpha(UMTheme.accent, 0.08)
                    AppIcon { anchors.centerIn: parent; width: 40; height: 40; name: "users"; color: UMTheme.accent }
                }
                Label {
                    text: "No users found"
                    font.pixelSize: 18
                    font.bold: true
                    color: UMTheme.darkText
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Label {
                    text: "Try a different search or add a new user."
                    font.pixelSize: 14
                    color: UMTheme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            PagedListView {
                id: list
                objectName: "userList"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: count > 0
                clip: true
                model: page.viewModel.users
                pagedModel: page.viewModel.users
                refreshThreshold: 0
                // Room below the last card for the floating button.
                bottomMargin: 96
                topMargin: 4
                ScrollBar.vertical: ScrollBar {}
                delegate: UserCard {}
            }

            // The list's foot while a later page loads.
            BusyIndicator {
                objectName: "moreSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 28
                width: 32
                height: 32
                visible: page.viewModel.isFetchingMore
                running: visible
            }
        }
    }

    RoundButton {
        id: fab
        objectName: "addUserButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: fabRow.implicitWidth + 40
        height: 52
        radius: 26
        scale: 0
        Accessible.name: "Add User"
        Material.background: UMTheme.accent
        onClicked: page.showAddSheet()
        NumberAnimation { id: fabIn; target: fab; property: "scale"; from: 0; to: 1; duration: 300; easing.type: Easing.OutElastic }
        contentItem: Item {
            RowLayout {
                id: fabRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { width: 20; height: 20; name: "personAdd"; color: "white" }
                Label { text: "Add User"; color: "white"; font.pixelSize: 15; font.bold: true }
            }
        }
    }
}
