import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer.
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.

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


    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Metrics.spaceXl
        spacing: Metrics.spaceL

        PageHeader {
            Layout.fillWidth: true
            spacing: Metrics.spaceL
            back: BrowsingBackButton { onClicked: Navigation.pop(page) }
            title: "Free Content"
            titleFont.pixelSize: Metrics.fontTitle
            titleColor: FolderTheme.textPrimary
            subtitle: pageState.countText
            subtitleName: "folderCount"
            subtitleColor: FolderTheme.textSecondary

            BrowsingRefreshButton {
                busy: pageState.isLoading
                onClicked: pageState.refresh(page)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 48

            FolderSearchDecoration {
                anchors.fill: parent
                focused: searchField.activeFocus
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceL
                anchors.rightMargin: Metrics.spaceXs
                spacing: Metrics.spaceM
                BrowsingIcon { width: 20; height: 20; name: "search"; color: FolderTheme.textSecondary }
                TextField {
                    id: searchField
                    objectName: "searchField"
                    maximumLength: SearchTerm.MaxChars
                    Layout.fillWidth: true
                    placeholderText: "Search folders…"
                    background: null
                    onTextEdited: pageState.setSearchText(text)
                }
                IconButton {
                    objectName: "clearSearch"
                    visible: searchField.text.length > 0
                    iconName: "close"
                    iconSize: 16
                    onClicked: {
                        searchField.text = ""
                        pageState.setSearchText("")
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "listSpinner"
                anchors.centerIn: parent
                visible: pageState.body === "spinner"
                running: visible
            }

            PagedListView {
                id: folderList
                objectName: "folderList"
                anchors.fill: parent
                visible: pageState.body === "list"
                clip: true
                spacing: Metrics.spaceL
                model: pageState.folders ? pageState.folders.filteredFolders : null
                pagedModel: pageState.folders ? pageState.folders.filteredFolders : null
                refreshThreshold: 0
                // Hidden while no row is shown, it still pages on to find rows to show.
                pagingActive: page.visible
                delegate: FreeFolderCard {}
                footer: Item {
                    width: folderList.width // qmllint disable unqualified
                    height: pageState.hasMoreRow ? 48 : 0 // qmllint disable unqualified
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: pageState.hasMoreRow // qmllint disable unqualified
                        running: visible
                    }
                }
            }

            BrowsingEmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                visible: pageState.body === "empty"
                iconName: "folderOff"
                title: "No folders available"
                message: "Pull to refresh or tap retry below."
                onRetry: pageState.refresh(page)
            }
        }
    }

    component FreeFolderCard: BrowsingCard {
        id: card
        required property int index
        order: index
        required property var json

        objectName: "folderCard_" + index
        width: ListView.view ? ListView.view.width : 0
        text: CatalogueText.displayName(card.json.name)
        // Not again while the page it opened is on its way in.
        busy: page.StackView.status === StackView.Deactivating // qmllint disable unqualified
        onActivated: pageState.openFolder(card.index, page) // qmllint disable unqualified

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                source: BrowsingUrls.sessionResource(card.json.icon_path || "")
                fallbackIcon: "folder"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXs
                Label {
                    objectName: "folderName"
                    Layout.fillWidth: true
                    text: CatalogueText.displayName(card.json.name)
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
                        text: "Free access"
                        color: FolderTheme.textSecondary
                        font.pixelSize: Metrics.fontSm
                    }
                }
            }
            BrowsingIcon { width: 20; height: 20; name: "chevronRight"; color: FolderTheme.textSecondary }
        }
    }
}
