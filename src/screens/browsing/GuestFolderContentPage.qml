pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// The public quiz sets and files of one folder, for a guest.
Page {
    id: page
    objectName: "GuestFolderContentPage"

    required property int folderId
    required property string folderName

    background: Rectangle { color: FolderTheme.pageBackground }

    GuestFolderContentState {
        id: pageState
        folderId: page.folderId
        folderName: page.folderName
    }

    SnackBar { id: snackBar }

    DownloadProgressDialog { flow: pageState.downloader.flow }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(pageState.load) // qmllint disable type

    Connections {
        target: pageState
        function onMessage(text: string, colour: color, duration: int) { snackBar.showTinted(text, colour, duration) }
    }

    FolderContentList {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        page: page
        guest: true
        folderName: pageState.folderName
        subtitle: "Public content"
        showSpinner: pageState.showSpinner
        showList: pageState.showList
        showEmpty: pageState.showEmpty
        quizSets: pageState.visibleQuizSets
        files: pageState.visibleFiles
        loadingMore: pageState.isLoadingMore
        emptyTitle: "No public content"
        emptyMessage: "This folder has no publicly accessible\nfiles or quiz sets."
        onRetry: pageState.load()

        BrowsingBadge {
            color: BrowsingTheme.banner
            iconName: "globe"
            text: "All access"
            tint: FolderTheme.accent
        }

        rowPart: ContentRow {
            id: cardRow
            // A row on its way out has no roles left.
            readonly property string title: slot.model ? (isQuiz ? slot.model.title : slot.model.name) || "" : ""
            readonly property int questionCount: slot.model && isQuiz ? slot.model.questionCount || 0 : 0

            text: cardRow.title === "" ? (cardRow.isQuiz ? "Unnamed Quiz Set" : "Unnamed File") : cardRow.title
            iconSource: BrowsingUrls.resource(cardRow.slot.model ? cardRow.slot.model.iconPath || "" : "")
            subtitle: "Open access" + (cardRow.questionCount > 0 ? "   " + cardRow.questionCount + " questions" : "")
            subtitleIcon: "globe"
            // Not again while its file downloads or the quiz player it opened comes in.
            // (6.4's qmllint does not see the array methods of a list.)
            busy: cardRow.isQuiz ? page.StackView.status === StackView.Deactivating
                                 : pageState.openingFiles.rows.indexOf(cardRow.slot.sectionRow) >= 0 // qmllint disable type
            onActivated: {
                if (cardRow.isQuiz)
                    pageState.openQuizSet(cardRow.slot.sectionRow, page)
                else
                    pageState.openFile(cardRow.slot.sectionRow)
            }
        }
    }
}
