pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Ovik

// The user cards of the view model's list: a spinner while the first page loads, the empty
// state when nobody is listed, else the paged cards with their menus. The dialogs and sheets
// of the cards' actions open from here, over the screen, which every change reports to.
Item {
    id: list

    required property ManageUserViewModel viewModel
    required property Item screen

    function showEditSheet(record: var): void {
        const sheet = formSheet.createObject(list.screen, { viewModel: list.viewModel, context: list.screen, user: record }) as T.Popup
        sheet.open()
    }
    function showPasswordSheet(record: var): void {
        const sheet = passwordSheet.createObject(list.screen, { viewModel: list.viewModel, context: list.screen, user: record }) as T.Popup
        sheet.open()
    }
    function confirm(kind: string, record: var, name: string): void {
        confirmDialog.kind = kind
        confirmDialog.record = record
        confirmDialog.name = name
        confirmDialog.open()
    }

    Component { id: formSheet; UserFormSheet {} }
    Component { id: passwordSheet; UserPasswordSheet {} }

    component RoleBadge: Rectangle {
        id: badge
        required property bool isAdmin
        objectName: "roleBadge"
        implicitWidth: badgeText.implicitWidth + 16
        implicitHeight: badgeText.implicitHeight + 6
        radius: Metrics.radiusS
        color: UMTheme.roleBadgeColor(badge.isAdmin)
        Label {
            id: badgeText
            objectName: "roleBadgeText"
            anchors.centerIn: parent
            text: badge.isAdmin ? "Admin" : "User"
            font.pixelSize: Metrics.fontXs
            font.bold: true
            color: UMTheme.roleBadgeTextColor(badge.isAdmin)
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
        NumberAnimation {
            target: card
            property: "opacity"
            running: true
            from: 0; to: 1
            duration: UMTheme.userCardEntranceMs(card.index)
            easing.type: Easing.OutCubic
        }

        ShadowCard {
            id: face
            width: parent.width
            height: content.implicitHeight + 28
            radius: Metrics.radiusXl
            color: "white"
            border.width: 1
            border.color: UMTheme.borderGrey
            shadowBlur: UMTheme.cardShadowBlur
            shadowOffset: UMTheme.cardShadowOffsetY
            shadowColor: UMTheme.cardShadow

            RowLayout {
                id: content
                x: 14
                y: 14
                width: parent.width - 22
                spacing: Metrics.spaceLx

                UserAvatar {
                    imageUrl: card.imageUrl
                    initials: card.initials
                    Layout.alignment: Qt.AlignTop
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label {
                        objectName: "cardTitle"
                        text: card.title
                        textFormat: Text.PlainText
                        font.pixelSize: Metrics.fontL
                        font.bold: true
                        color: UMTheme.darkText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "cardEmail"
                        text: card.email
                        textFormat: Text.PlainText
                        font.pixelSize: Metrics.fontSm
                        color: UMTheme.mutedText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "cardPhone"
                        visible: card.phone !== ""
                        text: card.phone
                        textFormat: Text.PlainText
                        font.pixelSize: Metrics.fontSm
                        color: UMTheme.mutedText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    RoleBadge { isAdmin: card.isAdmin; Layout.topMargin: Metrics.spaceXs }
                }

                CardMenu {
                    // Every entry acts on the user's id: a record without one offers none.
                    visible: card.hasId
                    Layout.alignment: Qt.AlignTop
                    offersMakeAdmin: card.offersMakeAdmin
                    onMakeAdmin: list.confirm("make_admin", card.record, card.dialogName)
                    onRemoveAdmin: list.confirm("remove_admin", card.record, card.dialogName)
                    onChangePassword: list.showPasswordSheet(card.record)
                    onEdit: list.showEditSheet(card.record)
                    onDeleteUser: list.confirm("delete", card.record, card.dialogName)
                }
            }
        }
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"

        property string kind
        property var record
        property string name
        readonly property bool destructive: kind !== "make_admin"

        width: Math.min(list.screen.width - 48, 420)
        title: kind === "delete" ? "Delete User" : kind === "make_admin" ? "Make Admin" : "Remove Admin"
        message: kind === "delete"
                 ? "Remove " + name + " permanently? This cannot be undone."
                 : kind === "make_admin"
                   ? "Grant Admin role to " + name + "?"
                   : "Remove the Admin role of " + name + "?"
        messageName: "confirmText"
        cancelName: "confirmCancel"
        confirmName: "confirmAccept"
        confirmText: kind === "delete" ? "Delete" : kind === "make_admin" ? "Make Admin" : "Remove"
        confirmColor: destructive ? UMTheme.danger : UMTheme.accent

        onConfirmed: {
            // The dialog is closed before the change starts; the banner tells its outcome.
            if (kind === "delete")
                list.viewModel.requestDelete(list.screen, record)
            else if (kind === "make_admin")
                list.viewModel.requestMakeAdmin(list.screen, record)
            else
                list.viewModel.requestRemoveAdmin(list.screen, record)
        }
    }

    BusyIndicator {
        objectName: "listSpinner"
        anchors.centerIn: parent
        visible: cards.count === 0 && list.viewModel.isLoading
        running: visible
    }

    UserEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: cards.count === 0 && !list.viewModel.isLoading
    }

    PagedListView {
        id: cards
        objectName: "userList"
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceXl
        anchors.rightMargin: Metrics.spaceXl
        visible: count > 0
        clip: true
        model: list.viewModel.users
        pagedModel: list.viewModel.users
        refreshThreshold: 0
        // Room below the last card for the floating button.
        bottomMargin: 96
        topMargin: Metrics.spaceXs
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
        visible: list.viewModel.isFetchingMore
        running: visible
    }
}
