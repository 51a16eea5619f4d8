import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView header or footer.
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.
// The paged notice list of both list screens: a spinner while page 1 loads into an empty
// list, the cards with pull-to-refresh and the next page near the end, else the empty view.
Item {
    id: root

    required property NoticeViewModel viewModel
    property bool canEdit: false
    property bool canDelete: false
    property int bottomSpace: 40
    // The empty view's hint, and its one action when it has one.
    property string emptyHint
    property string emptyActionText

    signal viewRequested(var notice)
    signal editRequested(var notice)
    signal deleteRequested(var notice)
    signal refreshRequested()
    signal emptyActionTriggered()

    readonly property PagedListModel list: viewModel.notices
    readonly property bool waitingForFirstPage: list.isLoading && list.count === 0

    BusyIndicator {
        objectName: "noticeListSpinner"
        anchors.centerIn: parent
        visible: root.waitingForFirstPage
        running: visible
        Material.accent: NoticeTheme.primary
    }

    NoticeEmptyState {
        objectName: "noticeEmptyState"
        anchors.fill: parent
        visible: !root.waitingForFirstPage && root.list.count === 0
        hint: root.emptyHint
        actionText: root.emptyActionText
        onActionTriggered: root.emptyActionTriggered()
    }

    PagedListView {
        id: view
        objectName: "noticeList"
        anchors.fill: parent
        visible: root.list.count > 0
        model: root.list
        pagedModel: root.list
        leftMargin: Metrics.spaceXxl
        rightMargin: Metrics.spaceXxl
        topMargin: Metrics.spaceM
        bottomMargin: root.bottomSpace
        clip: true
        ScrollBar.vertical: ScrollBar {}

        onRefreshRequested: root.refreshRequested()

        delegate: NoticeCard {
            required property var record
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            notice: record
            canEdit: root.canEdit // qmllint disable unqualified
            canDelete: root.canDelete // qmllint disable unqualified
            onActivated: root.viewRequested(record) // qmllint disable unqualified
            onEditRequested: root.editRequested(record) // qmllint disable unqualified
            onDeleteRequested: root.deleteRequested(record) // qmllint disable unqualified
        }

        header: Item {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: 0
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                y: -view.pulled / 2 - height / 2 - 8 // qmllint disable unqualified
                visible: view.pulled > 10 // qmllint disable unqualified
                opacity: Math.min(1, view.pulled / view.refreshThreshold) // qmllint disable unqualified
                text: view.refreshArmed ? "Release to refresh" : "Pull to refresh" // qmllint disable unqualified
                color: NoticeTheme.muted
                font.pixelSize: Metrics.fontS
            }
        }

        footer: Item {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: root.list.isLoadingMore ? 48 : 0 // qmllint disable unqualified
            BusyIndicator {
                objectName: "noticeListMoreSpinner"
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: root.list.isLoadingMore // qmllint disable unqualified
                running: visible
                Material.accent: NoticeTheme.primary
            }
        }
    }
}
