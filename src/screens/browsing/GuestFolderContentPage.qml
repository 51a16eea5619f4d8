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

            Flickable {
                id: contentList
                objectName: "contentList"
                anchors.fill: parent
                visible: pageState.showList
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds

                PagedScroll {
                    flickable: contentList
                    models: [pageState.visibleFiles, pageState.visibleQuizSets]
                    // Hidden while nothing is shown yet, it still pages on to find rows to show.
                    active: page.visible
                    refreshThreshold: 0
                }

                ColumnLayout {
                    id: column
                    width: contentList.width
                    spacing: 0

                    Rectangle {
                        objectName: "guestInfoBanner"
                        Layout.fillWidth: true
                        implicitHeight: infoRow.implicitHeight + 24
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

                    Item { implicitHeight: 16 }

                    BrowsingSectionHeader {
                        objectName: "quizSetsHeader"
                        visible: pageState.visibleQuizSets.count > 0
                        iconName: "quiz"
                        title: "Quiz Sets"
                        count: pageState.visibleQuizSets.count
                    }
                    Item { implicitHeight: 10; visible: pageState.visibleQuizSets.count > 0 }
                    Repeater {
                        model: pageState.visibleQuizSets
                        delegate: GuestContentCard {
                            required property string title
                            required property int questionCount
                            objectName: "quizSetCard_" + index
                            isQuiz: true
                            shownTitle: title === "" ? "Unnamed Quiz Set" : title
                            subtitle: "Open access" + (questionCount > 0 ? "   " + questionCount + " questions" : "")
                            onTapped: pageState.openQuizSet(index, page)
                        }
                    }
                    Item {
                        objectName: "sectionGap"
                        implicitHeight: 20
                        visible: pageState.visibleQuizSets.count > 0 && pageState.visibleFiles.count > 0
                    }

                    BrowsingSectionHeader {
                        objectName: "filesHeader"
                        visible: pageState.visibleFiles.count > 0
                        iconName: "file"
                        title: "Files"
                        count: pageState.visibleFiles.count
                    }
                    Item { implicitHeight: 10; visible: pageState.visibleFiles.count > 0 }
                    Repeater {
                        model: pageState.visibleFiles
                        delegate: GuestContentCard {
                            required property string name
                            objectName: "fileCard_" + index
                            isQuiz: false
                            shownTitle: name === "" ? "Unnamed File" : name
                            subtitle: "Open access"
                            onTapped: pageState.openFile(index)
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        implicitHeight: pageState.isLoadingMore ? 48 : 0
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            visible: pageState.isLoadingMore
                            running: visible
                        }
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
        required property int index
        required property string iconPath
        property bool isQuiz
        property string shownTitle
        property string subtitle

        Layout.fillWidth: true
        Layout.bottomMargin: Metrics.spaceL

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
