pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Ovik

// The administrator's entry to content access. The first tab lists the learners or the
// administrators, with search and paging, and leads to one person's grant page; the second
// sets who may open each file and quiz set of each folder. The person list is the shared
// ManageUserViewModel's, which the user management screen shows too.
Page {
    id: page
    objectName: "GiveAccessPage"

    readonly property ManageUserViewModel users: ViewModels.manageUser
    readonly property AccessControlViewModel access: ViewModels.accessControl

    background: Rectangle { color: UMTheme.pageBackground }

    Component.onCompleted: {
        page.users.role = "user"
        page.users.openList(page)
    }

    header: ToolBar {
        Material.background: AppColors.primary
        Material.foreground: "white"
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                IconButton {
                    objectName: "backButton"
                    Accessible.name: "Back"
                    iconName: "back"
                    iconColor: "white"
                    onClicked: Navigation.pop(page)
                }
                Label {
                    text: "Grant Access"
                    font.pixelSize: 19
                    font.bold: true
                    color: "white"
                    Layout.fillWidth: true
                }
            }
            TabBar {
                id: outerTabs
                objectName: "outerTabs"
                Layout.fillWidth: true
                currentIndex: swipe.currentIndex
                background: Rectangle { color: AppColors.primary }
                // The style's bar would draw its selected label in the accent colour, on
                // indigo; here it is white over a blue line 3 pixels thick, which each tab
                // draws itself.
                contentItem: ListView {
                    model: outerTabs.contentModel
                    currentIndex: outerTabs.currentIndex
                    orientation: ListView.Horizontal
                    spacing: outerTabs.spacing
                    interactive: false
                }
                Repeater {
                    model: ["Users & Admins", "Files & Quizs"]
                    TabButton {
                        id: outerTab
                        required property string modelData
                        required property int index
                        readonly property bool selected: outerTabs.currentIndex === index
                        objectName: "outerTab_" + index
                        // A lone "&" would be taken as a mnemonic.
                        text: modelData.replace("&", "&&")
                        // A tap switches at once; a swipe slides.
                        onClicked: swipe.showTab(outerTab.index)
                        background: Item {
                            Rectangle {
                                objectName: "outerTabIndicator"
                                visible: outerTab.selected
                                width: parent.width
                                height: 3
                                anchors.bottom: parent.bottom
                                color: UMTheme.accent
                            }
                        }
                        contentItem: Label {
                            objectName: "outerTabLabel"
                            text: outerTab.modelData
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            font.bold: outerTab.selected
                            color: outerTab.selected ? "white" : Qt.rgba(1, 1, 1, 0.65)
                        }
                    }
                }
            }
        }
    }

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
        NumberAnimation on opacity {
            from: 0; to: 1
            duration: UMTheme.entranceMs(200, 40, card.index, 8)
            easing.type: Easing.OutCubic
        }

        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: 10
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
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 12
                Rectangle {
                    objectName: "personIcon"
                    width: 42
                    height: 42
                    radius: 12
                    color: UMTheme.withAlpha(UMTheme.accent, card.isAdmin ? 0.14 : 0.08)
                    border.width: card.isAdmin ? 1.5 : 0
                    border.color: UMTheme.withAlpha(UMTheme.accent, 0.45)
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
                    spacing: 2
                    Label {
                        objectName: "personName"
                        text: card.title
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.bold: true
                        color: UMTheme.darkText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "personEmail"
                        text: card.emailOrDash
                        textFormat: Text.PlainText
                        font.pixelSize: 13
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
                    topPadding: 6
                    bottomPadding: 6
                    leftPadding: 12
                    rightPadding: 14
                    font.capitalization: Font.MixedCase
                    onClicked: grantDialog.ask(card.record, card.dialogName, card.isAdmin)
                    background: Rectangle {
                        radius: 10
                        color: parent.enabled ? UMTheme.accent : UMTheme.borderGrey
                    }
                    contentItem: RowLayout {
                        spacing: 6
                        AppIcon { width: 16; height: 16; name: "lockOpen"; color: "white" }
                        Label { text: "Grant"; color: "white"; font.pixelSize: 13; font.bold: true }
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
            visible: list.count === 0 && page.users.isLoading
            running: visible
        }

        Rectangle {
            objectName: "emptyState_" + roleList.role
            visible: list.count === 0 && !page.users.isLoading
            width: parent.width
            height: emptyColumn.implicitHeight + 48
            radius: UMTheme.cardRadius
            color: "white"
            border.width: 1
            border.color: UMTheme.borderGrey
            ColumnLayout {
                id: emptyColumn
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 8
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 64
                    height: 64
                    radius: 32
                    color: UMTheme.withAlpha(UMTheme.accent, 0.1)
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
                    font.pixelSize: 16
                    font.bold: true
                    color: UMTheme.darkText
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Label {
                    text: "Try a different search term."
                    font.pixelSize: 13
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
            model: page.users.users
            pagedModel: page.users.users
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
            visible: page.users.isFetchingMore
            running: visible
        }
    }

    Dialog {
        id: grantDialog
        objectName: "grantDialog"

        property var record
        property string name
        property bool isAdmin

        function ask(record: var, name: string, isAdmin: bool): void {
            grantDialog.record = record
            grantDialog.name = name
            grantDialog.isAdmin = isAdmin
            open()
        }

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 420)
        modal: true

        header: RowLayout {
            spacing: 12
            Item { width: 12 }
            Rectangle {
                Layout.topMargin: 20
                width: 36
                height: 36
                radius: 10
                color: UMTheme.sheetIconFill
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "lockOpen"; color: UMTheme.accent }
            }
            Label {
                Layout.topMargin: 20
                text: "Grant Access"
                font.pixelSize: 18
                font.bold: true
                color: UMTheme.darkText
                Layout.fillWidth: true
            }
        }
        contentItem: Label {
            objectName: "grantDialogText"
            text: "Grant access to " + (grantDialog.isAdmin ? "admin" : "user") + " " + grantDialog.name + "?"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: UMTheme.darkText
        }
        footer: DialogButtonBox {
            Button {
                objectName: "grantCancel"
                text: "Cancel"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "grantContinue"
                text: "Continue"
                flat: true
                Material.foreground: UMTheme.accent
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: {
            const values = GiveAccessRules.grantPageValues(record, isAdmin)
            if (values.userId !== undefined)
                Navigation.push(page, "GrantAccessFilesPage", values)
        }
    }

    SwipeView {
        id: swipe
        objectName: "outerPages"
        anchors.fill: parent

        function showTab(index: int): void {
            const duration = swipe.contentItem.highlightMoveDuration
            swipe.contentItem.highlightMoveDuration = 0
            swipe.currentIndex = index
            swipe.contentItem.highlightMoveDuration = duration
        }

        // Users & Admins: kept alive with its inner tab, search text and scroll positions.
        Item {
            id: usersTab
            objectName: "usersAdminsTab"

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 14

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    radius: UMTheme.searchRadius
                    color: "white"
                    border.width: 1
                    border.color: searchField.activeFocus ? UMTheme.accent : UMTheme.borderGrey
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 10
                        AppIcon { width: 20; height: 20; name: "search"; color: UMTheme.mutedText }
                        TextField {
                            id: searchField
                            objectName: "personSearchField"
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
                            onTextChanged: page.users.searchUsers(searchField, text)
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    radius: 14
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
                            page.users.role = currentIndex === 1 ? "admin" : "user"
                            page.users.loadUsers(innerTabs)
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
                                    radius: 10
                                    color: innerTabs.currentIndex === innerTab.index ? UMTheme.accent : "transparent"
                                }
                                contentItem: Label {
                                    text: innerTab.text
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    font.pixelSize: 14
                                    font.bold: innerTabs.currentIndex === innerTab.index
                                    color: innerTabs.currentIndex === innerTab.index ? "white" : UMTheme.mutedText
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    spacing: 2
                    Label {
                        objectName: "roleHeading"
                        text: innerTabs.currentIndex === 0 ? "Users" : "Admins"
                        font.pixelSize: 22
                        font.bold: true
                        color: UMTheme.darkText
                    }
                    Label {
                        text: "Select a person to grant content access"
                        font.pixelSize: 13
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

        // Files & Quizs: made with the page, so it keeps its list and scroll position.
        FolderContentTab { accessViewModel: page.access }
    }

    BusyIndicator {
        objectName: "usersLoadingOverlay"
        anchors.centerIn: parent
        visible: page.users.isLoading
        running: visible
    }
}
