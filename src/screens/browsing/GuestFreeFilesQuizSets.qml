pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// The guest's list of public folders, with a local name search.
Page {
    id: page
    objectName: "GuestFreeFilesQuizSets"

    background: Rectangle { color: FolderTheme.pageBackground }

    GuestFreeFilesQuizSetsState { id: pageState }

    // The first load waits for the first frame.
    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(pageState.refresh) // qmllint disable type

    FreeFolderList {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        page: page
        guest: true
        countText: pageState.countText
        refreshing: pageState.isRefreshing
        showSpinner: pageState.showSpinner
        showList: pageState.showList
        showEmpty: pageState.showEmpty
        folders: pageState.shownFolders
        loadingMore: pageState.isLoadingMore
        onSearchChanged: text => pageState.setSearchText(text)
        onRefreshRequested: pageState.refresh()

        delegate: FolderCard {
            id: card
            required property string name
            required property string iconPath
            required property int fileCount

            text: card.name
            title: card.name === "" ? "—" : card.name
            iconSource: BrowsingUrls.resource(card.iconPath)
            subtitle: "Public access" + (card.fileCount > 0 ? "  ·  " + card.fileCount + " items" : "")
            subtitleName: "folderSubtitle"
            subtitleIcon: "globe"
            // Not again while the page it opened is on its way in.
            busy: page.StackView.status === StackView.Deactivating
            onActivated: pageState.openFolder(card.index, page)
        }
    }
}
