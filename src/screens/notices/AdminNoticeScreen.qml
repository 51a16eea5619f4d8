pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The administrator's notices: the total, the search field, the cards with Edit and
// Delete, an empty view that invites the first notice, and the "New Notice" button.
Page {
    id: page
    objectName: "AdminNoticeScreen"

    readonly property AdminNoticeViewModel viewModel: ViewModels.adminNotice

    function goToCreate(): void {
        Navigation.push(page, "AdminNoticeFormScreen", { viewModel: page.viewModel, snackBar: snackBar })
    }
    function goToEdit(notice: var): void {
        Navigation.push(page, "AdminNoticeFormScreen", { viewModel: page.viewModel, notice: notice, snackBar: snackBar })
    }
    function goToDetail(notice: var): void {
        Navigation.push(page, "NoticeDetailScreen", { notice: notice })
    }
    function confirmDelete(notice: var): void {
        deleteDialog.item = notice
        deleteDialog.open()
    }

    background: Rectangle { color: NoticeTheme.background }

    Component.onCompleted: {
        page.viewModel.openList(page)
        fabEntrance.start()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        NoticeListHeader {
            Layout.fillWidth: true
            subtitle: NoticeTexts.totalCount(page.viewModel.totalCount)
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
            canEdit: true
            canDelete: true
            bottomSpace: 100
            emptyHint: "Create your first notice for everyone to see."
            emptyActionText: "Create Notice"
            onEmptyActionTriggered: page.goToCreate()
            onViewRequested: notice => page.goToDetail(notice)
            onEditRequested: notice => page.goToEdit(notice)
            onDeleteRequested: notice => page.confirmDelete(notice)
            onRefreshRequested: page.viewModel.refresh(page)
        }
    }

    RoundButton {
        id: fab
        objectName: "newNoticeButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Metrics.spaceHuge
        scale: 0
        radius: Metrics.radiusXl
        padding: Metrics.spaceXl
        leftPadding: 18
        rightPadding: 22
        Material.background: NoticeTheme.primary
        Material.elevation: 6
        Accessible.name: "New Notice"
        contentItem: Row {
            spacing: Metrics.spaceM
            AppIcon { width: 20; height: 20; name: "add"; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Label { text: "New Notice"; color: "white"; font.bold: true; font.pixelSize: Metrics.fontMl; anchors.verticalCenter: parent.verticalCenter }
        }
        onClicked: page.goToCreate()

        NumberAnimation {
            target: fab
            property: "scale"
            id: fabEntrance
            running: false
            from: 0
            to: 1
            duration: 350
            easing.type: Easing.OutElastic
            easing.amplitude: 1.0
            easing.period: 0.4
        }
    }

    DeleteDialog {
        id: deleteDialog
        title: "Delete Notice"
        dangerColor: NoticeTheme.danger
        confirmFilled: true
        message: deleteDialog.item ? NoticeTexts.deleteQuestion(deleteDialog.item) : ""
        onConfirmed: page.viewModel.remove(page, deleteDialog.item)
    }

    NoticeSnackBar { id: snackBar }
}
