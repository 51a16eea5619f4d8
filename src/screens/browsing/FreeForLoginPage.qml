pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

    ColumnLayout {
        objectName: "invalidFolder"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 380)
        visible: !pageState.validFolderId
        spacing: Metrics.spaceL

        BrowsingIcon {
            Layout.alignment: Qt.AlignHCenter
            width: 56
            height: 56
            name: "info"
            color: BrowsingTheme.failure
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Invalid folder"
            font.pixelSize: Metrics.fontXxl
            font.bold: true
            color: FolderTheme.textPrimary
        }
        Label {
            objectName: "invalidFolderText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: pageState.invalidIdText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: FolderTheme.textSecondary
        }
        Button {
            objectName: "goBackButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Go Back"
            highlighted: true
            onClicked: Navigation.pop(page)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        visible: pageState.validFolderId
        spacing: Metrics.spaceL

        PageHeader {
            Layout.fillWidth: true
            spacing: Metrics.spaceL
            back: BrowsingBackButton { onClicked: Navigation.pop(page) }
            title: pageState.folderName
            titleName: "folderTitle"
            titleFont.pixelSize: Metrics.fontTitle
            titleColor: FolderTheme.textPrimary
            subtitle: "Free content"
            subtitleColor: FolderTheme.textSecondary
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "contentSpinner"
                anchors.centerIn: parent
                visible: pageState.body === "spinner"
                running: visible
            }

            // The quiz sets, then the files, each under its header while it has any; only
            // the cards in view are made.
            SectionedListView {
                id: contentList
                objectName: "contentList"
                anchors.fill: parent
                visible: pageState.body === "list"
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                lists: [pageState.visibleQuizSets, pageState.visibleFiles]
                // A folder id that is not a number loads nothing, so nothing pages.
                pagedLists: pageState.validFolderId ? [pageState.visibleFiles, pageState.visibleQuizSets] : []
                // Hidden while nothing is shown yet, it still pages on to find rows to show.
                pagingActive: page.visible
                refreshThreshold: 0

                rowPart: Item {
                    id: cardRow
                    required property SectionSlot slot
                    readonly property bool isQuiz: slot.sectionIndex === 0
                    height: contentCard.height + Metrics.spaceL
                    ContentCard {
                        id: contentCard
                        width: parent.width
                        objectName: (cardRow.isQuiz ? "quizSetCard_" : "fileCard_") + cardRow.slot.sectionRow
                        order: cardRow.slot.sectionRow
                        json: cardRow.slot.model ? cardRow.slot.model.json : ({})
                        isQuiz: cardRow.isQuiz
                        text: contentCard.shownTitle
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
                headerPart: Column {
                    id: header
                    required property SectionSlot slot
                    readonly property bool isQuiz: slot.sectionIndex === 0
                    readonly property int count: isQuiz ? pageState.visibleQuizSets.count : pageState.visibleFiles.count
                    // Between the quiz sets and the files while both have rows.
                    Item {
                        objectName: "sectionGap"
                        width: 1
                        height: 20
                        visible: !header.isQuiz && pageState.visibleQuizSets.count > 0 && pageState.visibleFiles.count > 0
                    }
                    BrowsingSectionHeader {
                        objectName: header.isQuiz ? "quizSetsHeader" : "filesHeader"
                        visible: header.count > 0
                        iconName: header.isQuiz ? "quiz" : "file"
                        title: header.isQuiz ? "Quiz Sets" : "Files"
                        count: header.count
                    }
                    Item { width: 1; height: 10; visible: header.count > 0 }
                }
                // Under the files, the spinner while a next page loads.
                footerPart: Item {
                    id: footer
                    required property SectionSlot slot
                    readonly property bool shown: footer.slot.sectionIndex === 1 && pageState.isLoadingMore
                    height: shown ? 48 : 0
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: footer.shown
                        running: visible
                    }
                }
            }

            BrowsingEmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                visible: pageState.body === "empty"
                iconName: "folderOpen"
                title: "No content available"
                message: "This folder has no free files or quiz sets yet."
                onRetry: pageState.load(page)
            }
        }
    }

    // Its place in its list (BrowsingCard's order, which staggers the fade-in) is set by its row.
    component ContentCard: BrowsingCard {
        id: card
        required property var json
        property bool isQuiz
        readonly property string shownTitle: json.name === null || json.name === undefined
                                             ? (isQuiz ? "Unnamed Quiz Set" : "Unnamed File") : CatalogueText.displayName(json.name)

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                source: BrowsingUrls.sessionResource(card.json.icon_path || "")
                fallbackIcon: card.isQuiz ? "quiz" : "file"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXs
                Label {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: card.shownTitle
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: Metrics.fontL
                    color: FolderTheme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                RowLayout {
                    spacing: Metrics.spaceS
                    BrowsingIcon { width: 14; height: 14; name: "lockOpen"; color: BrowsingTheme.granted }
                    Label {
                        objectName: "cardSubtitle"
                        text: card.isQuiz ? "Can Use" : "Tap to download"
                        color: FolderTheme.textSecondary
                        font.pixelSize: Metrics.fontSm
                    }
                }
            }
            Rectangle {
                implicitWidth: pill.implicitWidth + 20
                implicitHeight: 28
                radius: Metrics.radiusLx
                color: FolderTheme.accent
                Label {
                    id: pill
                    objectName: "cardPill"
                    anchors.centerIn: parent
                    text: card.isQuiz ? "Open" : "View"
                    color: "white"
                    font.bold: true
                    font.pixelSize: Metrics.fontS
                }
            }
        }
    }
}
