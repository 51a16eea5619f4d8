import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView header or footer. The
// cards, the header and the footer therefore read what they need through their view.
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

    NoticeCardList {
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
        canEdit: root.canEdit
        canDelete: root.canDelete
        ScrollBar.vertical: ScrollBar {}

        onRefreshRequested: root.refreshRequested()
        onViewRequested: notice => root.viewRequested(notice)
        onEditRequested: notice => root.editRequested(notice)
        onDeleteRequested: notice => root.deleteRequested(notice)

        delegate: NoticeCard {
            id: card
            required property var record
            readonly property NoticeCardList list: ListView.view as NoticeCardList
            width: list.width - list.leftMargin - list.rightMargin
            notice: record
            canEdit: list.canEdit
            canDelete: list.canDelete
            onActivated: list.viewRequested(card.record)
            onEditRequested: list.editRequested(card.record)
            onDeleteRequested: list.deleteRequested(card.record)
        }

        header: Item {
            id: header
            readonly property PagedListView list: ListView.view as PagedListView
            width: list.width - list.leftMargin - list.rightMargin
            height: 0
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                y: -header.list.pulled / 2 - height / 2 - 8
                visible: header.list.pulled > 10
                opacity: Math.min(1, header.list.pulled / header.list.refreshThreshold)
                text: header.list.refreshArmed ? "Release to refresh" : "Pull to refresh"
                color: NoticeTheme.muted
                font.pixelSize: Metrics.fontS
            }
        }

        footer: Item {
            id: footer
            readonly property PagedListView list: ListView.view as PagedListView
            width: list.width - list.leftMargin - list.rightMargin
            height: list.pagedModel.isLoadingMore ? 48 : 0
            BusyIndicator {
                objectName: "noticeListMoreSpinner"
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: footer.list.pagedModel.isLoadingMore
                running: visible
                Material.accent: NoticeTheme.primary
            }
        }
    }
}
