pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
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
                    font.pixelSize: Metrics.fontXlx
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
                            font.pixelSize: Metrics.fontM
                            font.bold: outerTab.selected
                            color: outerTab.selected ? "white" : Qt.rgba(1, 1, 1, 0.65)
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog {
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

        width: Math.min(page.width - 48, 420)
        message: "Grant access to " + (grantDialog.isAdmin ? "admin" : "user") + " " + grantDialog.name + "?"
        messageName: "grantDialogText"
        cancelName: "grantCancel"
        confirmName: "grantContinue"
        confirmText: "Continue"
        confirmColor: UMTheme.accent

        header: RowLayout {
            spacing: Metrics.spaceL
            Item { width: 12 }
            Rectangle {
                Layout.topMargin: Metrics.spaceXxl
                width: 36
                height: 36
                radius: Metrics.radiusMl
                color: UMTheme.sheetIconFill
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "lockOpen"; color: UMTheme.accent }
            }
            Label {
                Layout.topMargin: Metrics.spaceXxl
                text: "Grant Access"
                font.pixelSize: Metrics.fontXl
                font.bold: true
                color: UMTheme.darkText
                Layout.fillWidth: true
            }
        }
        onConfirmed: {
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
            const pages = swipe.contentItem as ListView
            const duration = pages.highlightMoveDuration
            pages.highlightMoveDuration = 0
            swipe.currentIndex = index
            pages.highlightMoveDuration = duration
        }

        // Users & Admins: kept alive with its inner tab, search text and scroll positions.
        UsersAdminsTab {
            users: page.users
            onGrantRequested: (record, name, isAdmin) => grantDialog.ask(record, name, isAdmin)
        }

        // Files & Quizs: made with the page, so it keeps its list and scroll position.
        FolderContentTab {
            accessViewModel: page.access
            shownOnTop: page.StackView.status === StackView.Active
        }
    }

    BusyIndicator {
        objectName: "usersLoadingOverlay"
        anchors.centerIn: parent
        visible: page.users.isLoading
        running: visible
    }
}
