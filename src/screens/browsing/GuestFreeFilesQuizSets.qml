import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer.
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.

// The guest's list of public folders, with a local name search.
Page {
    id: page
    objectName: "GuestFreeFilesQuizSets"

    background: Rectangle { color: FolderTheme.pageBackground }

    GuestFreeFilesQuizSetsState { id: pageState }

    // The first load waits for the first frame.
    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(pageState.refresh) // qmllint disable type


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

            Rectangle {
                objectName: "guestBadge"
                implicitWidth: badgeRow.implicitWidth + 20
                implicitHeight: 30
                radius: 15
                color: Qt.rgba(0.06, 0.73, 0.51, 0.12)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: Metrics.spaceS
                    BrowsingIcon { width: 16; height: 16; name: "person"; color: BrowsingTheme.guestBadge }
                    Label { text: "Guest"; color: BrowsingTheme.guestBadge; font.bold: true }
                }
            }

            BrowsingRefreshButton {
                busy: pageState.isRefreshing
                onClicked: pageState.refresh()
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
                    onTextChanged: pageState.setSearchText(text)
                }
                IconButton {
                    objectName: "clearSearch"
                    visible: searchField.text.length > 0
                    iconName: "close"
                    iconSize: 16
                    onClicked: searchField.text = ""
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "listSpinner"
                anchors.centerIn: parent
                visible: pageState.showSpinner
                running: visible
            }

            PagedListView {
                id: folderList
                objectName: "folderList"
                anchors.fill: parent
                visible: pageState.showList
                clip: true
                spacing: Metrics.spaceL
                model: pageState.shownFolders
                pagedModel: pageState.shownFolders
                refreshThreshold: 0
                // Hidden while no row is shown, it still pages on to find rows to show.
                pagingActive: page.visible
                delegate: GuestFolderCard {}
                footer: Item {
                    width: folderList.width // qmllint disable unqualified
                    height: pageState.isLoadingMore ? 48 : 0 // qmllint disable unqualified
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: pageState.isLoadingMore // qmllint disable unqualified
                        running: visible
                    }
                }
            }

            BrowsingEmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                visible: pageState.showEmpty
                iconName: "folderOff"
                title: "No folders available"
                message: "Pull to refresh or tap retry below."
                onRetry: pageState.refresh()
            }
        }
    }

    component GuestFolderCard: BrowsingCard {
        id: card
        required property int index
        order: index
        required property string name
        required property string iconPath
        required property int fileCount

        objectName: "folderCard_" + index
        width: ListView.view ? ListView.view.width : 0
        text: card.name
        // Not again while the page it opened is on its way in.
        busy: page.StackView.status === StackView.Deactivating // qmllint disable unqualified
        onActivated: pageState.openFolder(card.index, page) // qmllint disable unqualified

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                source: BrowsingUrls.resource(card.iconPath)
                fallbackIcon: "folder"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXs
                Label {
                    objectName: "folderName"
                    Layout.fillWidth: true
                    text: card.name === "" ? "—" : card.name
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
                        objectName: "folderSubtitle"
                        text: "Public access" + (card.fileCount > 0 ? "  ·  " + card.fileCount + " items" : "")
                        color: FolderTheme.textSecondary
                        font.pixelSize: Metrics.fontSm
                    }
                }
            }
            BrowsingIcon { width: 20; height: 20; name: "chevronRight"; color: FolderTheme.textSecondary }
        }
    }
}
