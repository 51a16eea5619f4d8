pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        spacing: Metrics.spaceL

        PageHeader {
            Layout.fillWidth: true
            spacing: Metrics.spaceL
            back: BrowsingBackButton { onClicked: Navigation.pop(page) }
            title: pageState.folderName
            titleName: "folderTitle"
            titleFont.pixelSize: Metrics.fontTitle
            titleColor: FolderTheme.textPrimary
            subtitle: "Public content"
            subtitleColor: FolderTheme.textSecondary

            Rectangle {
                implicitWidth: accessRow.implicitWidth + 20
                implicitHeight: 30
                radius: 15
                color: BrowsingTheme.banner
                Row {
                    id: accessRow
                    anchors.centerIn: parent
                    spacing: Metrics.spaceS
                    BrowsingIcon { width: 16; height: 16; name: "globe"; color: FolderTheme.accent }
                    Label { text: "All access"; color: FolderTheme.accent; font.bold: true }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "contentSpinner"
                anchors.centerIn: parent
                visible: pageState.showSpinner
                running: visible
            }

            // The guest banner, then the quiz sets and the files, each under its header while
            // it has any; only the cards in view are made.
            SectionedListView {
                id: contentList
                objectName: "contentList"
                anchors.fill: parent
                visible: pageState.showList
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                lists: [pageState.visibleQuizSets, pageState.visibleFiles]
                pagedLists: [pageState.visibleFiles, pageState.visibleQuizSets]
                // Hidden while nothing is shown yet, it still pages on to find rows to show.
                pagingActive: page.visible
                refreshThreshold: 0

                headerPart: Column {
                    id: header
                    required property SectionSlot slot
                    readonly property bool isQuiz: slot.sectionIndex === 0
                    readonly property int count: isQuiz ? pageState.visibleQuizSets.count : pageState.visibleFiles.count

                    // The banner and the gap under it lead the page.
                    Rectangle {
                        objectName: "guestInfoBanner"
                        visible: header.isQuiz
                        width: header.width
                        height: infoRow.implicitHeight + 24
                        radius: Metrics.radiusL
                        color: BrowsingTheme.banner
                        RowLayout {
                            id: infoRow
                            anchors.fill: parent
                            anchors.margins: Metrics.spaceL
                            spacing: Metrics.spaceMl
                            BrowsingIcon { width: 20; height: 20; name: "info"; color: FolderTheme.accent }
                            Label {
                                Layout.fillWidth: true
                                text: "You're browsing as a guest. Only publicly available content is shown."
                                color: FolderTheme.textPrimary
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    Item { width: 1; height: 16; visible: header.isQuiz }
                    BrowsingSectionHeader {
                        objectName: header.isQuiz ? "quizSetsHeader" : "filesHeader"
                        width: header.width
                        visible: header.count > 0
                        iconName: header.isQuiz ? "quiz" : "file"
                        title: header.isQuiz ? "Quiz Sets" : "Files"
                        count: header.count
                    }
                    Item { width: 1; height: 10; visible: header.count > 0 }
                }

                rowPart: Item {
                    id: cardRow
                    required property SectionSlot slot
                    readonly property bool isQuiz: slot.sectionIndex === 0
                    // A row on its way out has no roles left.
                    readonly property string title: slot.model ? (isQuiz ? slot.model.title : slot.model.name) || "" : ""
                    readonly property int questionCount: slot.model && isQuiz ? slot.model.questionCount || 0 : 0

                    height: guestCard.height + Metrics.spaceL
                    GuestContentCard {
                        id: guestCard
                        width: parent.width
                        objectName: (cardRow.isQuiz ? "quizSetCard_" : "fileCard_") + cardRow.slot.sectionRow
                        order: cardRow.slot.sectionRow
                        iconPath: cardRow.slot.model ? cardRow.slot.model.iconPath || "" : ""
                        isQuiz: cardRow.isQuiz
                        shownTitle: cardRow.title === "" ? (cardRow.isQuiz ? "Unnamed Quiz Set" : "Unnamed File") : cardRow.title
                        subtitle: "Open access" + (cardRow.questionCount > 0 ? "   " + cardRow.questionCount + " questions" : "")
                        text: guestCard.shownTitle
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

                // Under the quiz sets, the gap to the files while both have rows; under the
                // files, the spinner while a next page of either list loads.
                footerPart: Item {
                    id: footer
                    required property SectionSlot slot
                    readonly property bool isQuiz: slot.sectionIndex === 0
                    readonly property bool loading: !isQuiz && pageState.isLoadingMore
                    height: gap.visible ? gap.height : loading ? 48 : 0
                    Item {
                        id: gap
                        objectName: footer.isQuiz ? "sectionGap" : ""
                        width: 1
                        height: 20
                        visible: footer.isQuiz && pageState.visibleQuizSets.count > 0 && pageState.visibleFiles.count > 0
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: footer.loading
                        running: visible
                    }
                }
            }

            BrowsingEmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                visible: pageState.showEmpty
                iconName: "folderOpen"
                title: "No public content"
                message: "This folder has no publicly accessible\nfiles or quiz sets."
                onRetry: pageState.load()
            }
        }
    }

    component GuestContentCard: BrowsingCard {
        id: card
        property string iconPath
        property bool isQuiz
        property string shownTitle
        property string subtitle

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                source: BrowsingUrls.resource(card.iconPath)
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
                    BrowsingIcon { width: 14; height: 14; name: "globe"; color: BrowsingTheme.granted }
                    Label {
                        objectName: "cardSubtitle"
                        text: card.subtitle
                        color: FolderTheme.textSecondary
                        font.pixelSize: Metrics.fontSm
                    }
                }
            }
        }
    }
}
