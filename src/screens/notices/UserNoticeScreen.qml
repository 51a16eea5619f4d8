pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The notice list that learners and guests read: the count, the search field and the
// cards; a tap opens the notice.
Page {
    id: page
    objectName: "UserNoticeScreen"

    readonly property NoticeViewModel viewModel: ViewModels.notice

    background: Rectangle { color: NoticeTheme.background }

    Component.onCompleted: page.viewModel.openList(page)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        NoticeListHeader {
            Layout.fillWidth: true
            subtitle: NoticeTexts.noticeCount(page.viewModel.totalCount)
            loading: page.viewModel.isLoading
            canGoBack: page.StackView.index > 0
            onBackRequested: Navigation.pop(page)
            onRefreshRequested: page.viewModel.refresh(page)
        }
        NoticeSearchBar {
            Layout.fillWidth: true
            onChanged: text => page.viewModel.searchNotices(text)
        }
        NoticeListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Metrics.spaceM
            viewModel: page.viewModel
            bottomSpace: 40
            emptyHint: "Check back later for announcements."
            onViewRequested: notice => Navigation.push(page, "NoticeDetailScreen", { notice: notice })
            onRefreshRequested: page.viewModel.refresh(page)
        }
    }
}
