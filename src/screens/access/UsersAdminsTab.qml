pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The give access page's first tab: the learners or the administrators of the shared user
// list, with search and paging. A person's "Grant" asks the page to confirm the grant.
Item {
    id: tab
    objectName: "usersAdminsTab"

    required property ManageUserViewModel users

    signal grantRequested(var record, string name, bool isAdmin)

    component PersonCard: Item {
        id: card
        required property int index
        required property var record
        required property bool hasId
        required property string title
        required property string dialogName
        required property string emailOrDash
        property bool isAdmin: false

        objectName: "personCard_" + index
        width: ListView.view ? ListView.view.width : 400
        height: 76
        opacity: 0
        NumberAnimation {
            target: card
            property: "opacity"
            running: true
            from: 0; to: 1
            duration: UMTheme.entranceMs(200, 40, card.index, 8)
            easing.type: Easing.OutCubic
        }

        ShadowCard {
            anchors.fill: parent
            anchors.bottomMargin: Metrics.spaceMl
            radius: Metrics.radiusXl
            color: "white"
            border.width: 1
            border.color: UMTheme.borderGrey
            shadowBlur: UMTheme.cardShadowBlur
            shadowOffset: UMTheme.cardShadowOffsetY
            shadowColor: UMTheme.cardShadow

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceLx
                anchors.rightMargin: Metrics.spaceLx
                spacing: Metrics.spaceL
                Rectangle {
                    objectName: "personIcon"
                    width: 42
                    height: 42
                    radius: Metrics.radiusL
                    color: Metrics.tint(UMTheme.accent, card.isAdmin ? 0.14 : 0.08)
                    border.width: card.isAdmin ? 1.5 : 0
                    border.color: Metrics.tint(UMTheme.accent, 0.45)
                    AppIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: card.isAdmin ? "adminShield" : "person"
                        color: UMTheme.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Metrics.spaceXxs
                    AccessCardTitle {
                        objectName: "personName"
                        text: card.title
                    }
                    Label {
                        objectName: "personEmail"
                        text: card.emailOrDash
                        textFormat: Text.PlainText
                        font.pixelSize: Metrics.fontSm
                        color: UMTheme.mutedText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                }
                Button {
                    objectName: "grantButton"
                    // The grant page works on the person's id: without one there is nothing to open.
                    enabled: card.hasId
                    implicitHeight: 36
                    topInset: 0
                    bottomInset: 0
                    topPadding: Metrics.spaceS
                    bottomPadding: Metrics.spaceS
                    leftPadding: Metrics.spaceL
                    rightPadding: Metrics.spaceLx
                    font.capitalization: Font.MixedCase
                    onClicked: tab.grantRequested(card.record, card.dialogName, card.isAdmin)
                    background: Rectangle {
                        radius: Metrics.radiusMl
                        color: parent.enabled ? UMTheme.accent : UMTheme.borderGrey
                    }
                    contentItem: RowLayout {
                        spacing: Metrics.spaceS
                        AppIcon { width: 16; height: 16; name: "lockOpen"; color: "white" }
                        Label { text: "Grant"; color: "white"; font.pixelSize: Metrics.fontSm; font.bold: true }
                    }
                }
            }
        }
    }

    component RoleUserList: Item {
        id: roleList
        required property string role
        readonly property bool isAdmin: role === "admin"

        BusyIndicator {
            anchors.centerIn: parent
            visible: list.count === 0 && tab.users.isLoading
            running: visible
        }

        Rectangle {
            objectName: "emptyState_" + roleList.role
            visible: list.count === 0 && !tab.users.isLoading
            width: parent.width
            height: emptyColumn.implicitHeight + 48
            radius: Metrics.radiusXl
            color: "white"
            border.width: 1
            border.color: UMTheme.borderGrey
            ColumnLayout {
                id: emptyColumn
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: Metrics.spaceM
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 64
                    height: 64
                    radius: width / 2
                    color: Metrics.tint(UMTheme.accent, 0.1)
                    AppIcon {
                        anchors.centerIn: parent
                        width: 30
                        height: 30
                        name: roleList.isAdmin ? "shield" : "users"
                        color: UMTheme.accent
                    }
                }
                Label {
                    objectName: "emptyTitle"
                    text: "No " + (roleList.isAdmin ? "admins" : "users") + " found"
                    font.pixelSize: Metrics.fontL
                    font.bold: true
                    color: UMTheme.darkText
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Label {
                    text: "Try a different search term."
                    font.pixelSize: Metrics.fontSm
                    color: UMTheme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
            }
        }

        PagedListView {
            id: list
            objectName: "personList_" + roleList.role
            anchors.fill: parent
            visible: count > 0
            clip: true
            model: tab.users.users
            pagedModel: tab.users.users
            refreshThreshold: 0
            ScrollBar.vertical: ScrollBar {}
            delegate: PersonCard { isAdmin: roleList.isAdmin }
        }

        // The list's foot while a later page loads.
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: 32
            height: 32
            visible: tab.users.isFetchingMore
            running: visible
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        spacing: Metrics.spaceLx

        UserSearchBar {
            viewModel: tab.users
            fieldName: "personSearchField"
            raised: false
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            radius: Metrics.radiusLx
            color: "white"
            border.width: 1
            border.color: UMTheme.borderGrey
            TabBar {
                id: innerTabs
                objectName: "innerTabs"
                anchors.fill: parent
                anchors.margins: 5
                background: null
                // The filled pill marks the selected tab; the style's accent line under
                // it would mark it twice.
                contentItem: ListView {
                    model: innerTabs.contentModel
                    currentIndex: innerTabs.currentIndex
                    orientation: ListView.Horizontal
                    spacing: innerTabs.spacing
                    interactive: false
                }
                // The tab whose role the list was last asked for. The bar's own start
                // (no tab, then the first) is no change of role and asks nothing.
                property int shownIndex: 0
                onCurrentIndexChanged: {
                    if (currentIndex < 0 || currentIndex === shownIndex)
                        return
                    shownIndex = currentIndex
                    tab.users.role = currentIndex === 1 ? "admin" : "user"
                    tab.users.loadUsers(innerTabs)
                }
                Repeater {
                    model: ["Users", "Admins"]
                    TabButton {
                        id: innerTab
                        required property string modelData
                        required property int index
                        objectName: "innerTab_" + index
                        text: modelData
                        font.capitalization: Font.MixedCase
                        background: Rectangle {
                            radius: Metrics.radiusMl
                            color: innerTabs.currentIndex === innerTab.index ? UMTheme.accent : "transparent"
                        }
                        contentItem: Label {
                            text: innerTab.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: Metrics.fontM
                            font.bold: innerTabs.currentIndex === innerTab.index
                            color: innerTabs.currentIndex === innerTab.index ? "white" : UMTheme.mutedText
                        }
                    }
                }
            }
        }

        ColumnLayout {
            spacing: Metrics.spaceXxs
            Label {
                objectName: "roleHeading"
                text: innerTabs.currentIndex === 0 ? "Users" : "Admins"
                font.pixelSize: Metrics.fontTitle
                font.bold: true
                color: UMTheme.darkText
            }
            Label {
                text: "Select a person to grant content access"
                font.pixelSize: Metrics.fontSm
                color: UMTheme.mutedText
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: innerTabs.currentIndex
            RoleUserList { role: "user" }
            RoleUserList { role: "admin" }
        }
    }
}
