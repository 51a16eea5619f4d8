pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// The signed-in learner's free content: every folder, searchable, each opening its free
// files and quiz sets.
Page {
    id: page
    objectName: "LoginUserFreeFilesQuizSets"

    property string email
    property bool isAdmin: false

    background: Rectangle { color: FolderTheme.pageBackground }

    LoginUserFreeFilesQuizSetsState {
        id: pageState
        folders: ViewModels.updatedFolder
        session: ViewModels.session
        email: page.email
        isAdmin: page.isAdmin
    }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(pageState.start, page) // qmllint disable type

    FreeFolderList {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        page: page
        countText: pageState.countText
        refreshing: pageState.isLoading
        showSpinner: pageState.body === "spinner"
        showList: pageState.body === "list"
        showEmpty: pageState.body === "empty"
        folders: pageState.folders ? pageState.folders.filteredFolders : null
        loadingMore: pageState.hasMoreRow
        onSearchChanged: text => pageState.setSearchText(text)
        onRefreshRequested: pageState.refresh(page)

        delegate: FolderCard {
            id: card
            required property var json

            text: CatalogueText.displayName(card.json.name)
            iconSource: BrowsingUrls.sessionResource(card.json.icon_path || "")
            subtitle: "Free access"
            subtitleIcon: "lockOpen"
            // Not again while the page it opened is on its way in.
            busy: page.StackView.status === StackView.Deactivating
            onActivated: pageState.openFolder(card.index, page)
        }
    }
}
