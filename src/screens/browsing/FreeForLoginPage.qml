pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// One folder's published quiz sets and active files, for a signed-in learner.
Page {
    id: page
    objectName: "FreeForLoginPage"

    required property string folderId
    required property string folderName
    property string email
    property bool isAdmin: false
    property string fullName
    property string sessionEmail

    background: Rectangle { color: FolderTheme.pageBackground }

    FreeForLoginState {
        id: pageState
        folderIdText: page.folderId
        folderName: page.folderName
        email: page.email
        isAdmin: page.isAdmin
        fullName: page.fullName
        sessionEmail: page.sessionEmail
    }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(pageState.load, page) // qmllint disable type

    SnackBar { id: snackBar }

    QuizRouteWatcher {
        id: quizWatcher
        stack: page.StackView.view
        onEnded: pageState.load(page)
    }

    Connections {
        target: pageState
        function onMessage(text: string, colour: color, duration: int) { snackBar.showTinted(text, colour, duration) }
    }

    // The download of a file runs behind this dialog; Cancel gives it up.
    ProgressDialog {
        objectName: "openingDialog"
        visible: pageState.downloader.isOpening
        maxWidth: 360
        heading: "Opening…"
        titleSize: Metrics.fontL
        fileName: pageState.downloader.openingName
        nameColor: FolderTheme.textSecondary
        detail: pageState.downloader.flow.progressShown ? pageState.downloader.flow.progressText : ""
        fraction: pageState.downloader.flow.progressShown ? pageState.downloader.flow.fraction : -1
        nameObjectName: "openingName"
        cancelObjectName: "cancelOpening"
        onCancelRequested: pageState.downloader.cancel()
    }

    InvalidFolderNotice {
        anchors.centerIn: parent
        visible: !pageState.validFolderId
        page: page
        title: "Invalid folder"
        text: pageState.invalidIdText
    }

    FolderContentList {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        visible: pageState.validFolderId
        page: page
        folderName: pageState.folderName
        subtitle: "Free content"
        showSpinner: pageState.body === "spinner"
        showList: pageState.body === "list"
        showEmpty: pageState.body === "empty"
        quizSets: pageState.visibleQuizSets
        files: pageState.visibleFiles
        paged: pageState.validFolderId
        loadingMore: pageState.isLoadingMore
        emptyTitle: "No content available"
        emptyMessage: "This folder has no free files or quiz sets yet."
        onRetry: pageState.load(page)

        rowPart: ContentRow {
            id: cardRow
            readonly property var json: slot.model ? slot.model.json : ({})

            text: cardRow.json.name === null || cardRow.json.name === undefined
                  ? (cardRow.isQuiz ? "Unnamed Quiz Set" : "Unnamed File") : CatalogueText.displayName(cardRow.json.name)
            iconSource: BrowsingUrls.sessionResource(cardRow.json.icon_path || "")
            subtitle: cardRow.isQuiz ? "Can Use" : "Tap to download"
            subtitleIcon: "lockOpen"
            pill: cardRow.isQuiz ? "Open" : "View"
            // Not again while its file downloads or the quiz player it opened comes in.
            busy: cardRow.isQuiz ? page.StackView.status === StackView.Deactivating : pageState.downloader.isOpening
            onActivated: {
                if (!cardRow.isQuiz)
                    pageState.openFile(cardRow.slot.sectionRow)
                else if (pageState.openQuizSet(cardRow.slot.sectionRow, page))
                    quizWatcher.watchTop()
            }
        }
    }
}
