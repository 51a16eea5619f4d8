import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer.
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.

// Every folder of the catalogue, page by page; a folder opens its detail page.
Page {
    id: page
    objectName: "EPSSectionPage"

    property string email
    property bool isAdmin: false

    background: Rectangle { color: FolderTheme.pageBackground }

    EPSSectionState {
        id: pageState
        folders: ViewModels.updatedFolder
        session: ViewModels.session
        email: page.email
        isAdmin: page.isAdmin
    }

    // Every visit starts again from page 1, after the first frame.
    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(pageState.refresh, page) // qmllint disable type

    header: TitleBar {
        Material.background: AppColors.primary
        Material.foreground: "white"
        page: page
        title: "EPS TOPIK NEW UBT SESSION"
        titleName: "pageTitle"
        titleFont.pixelSize: Metrics.fontXl
        titleLabel.horizontalAlignment: Text.AlignHCenter
        titleLabel.fontSizeMode: Text.HorizontalFit
        titleLabel.minimumPixelSize: 11
        BrowsingRefreshButton {
            busy: pageState.isLoading
            tint: "white"
            onClicked: pageState.refresh(page)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "banner"
            Layout.fillWidth: true
            implicitHeight: bannerLabel.implicitHeight + 16
            visible: pageState.body === "list" && pageState.bannerVisible
            color: BrowsingTheme.banner
            Label {
                id: bannerLabel
                objectName: "bannerText"
                anchors.centerIn: parent
                width: parent.width - 24
                text: pageState.bannerText
                color: FolderTheme.textPrimary
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Six grey cards stand in for the first page while it loads.
            Column {
                objectName: "skeleton"
                anchors.fill: parent
                anchors.margins: Metrics.spaceL
                spacing: Metrics.spaceMl
                visible: pageState.body === "skeleton"
                Repeater {
                    model: pageState.skeletonCount
                    delegate: Rectangle {
                        required property int index
                        objectName: "skeletonCard"
                        width: parent ? parent.width : 0
                        height: 76
                        radius: Metrics.radiusXl
                        color: FolderTheme.cardColor
                        Rectangle {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 48
                            height: 48
                            radius: Metrics.radiusMl
                            color: BrowsingTheme.skeleton
                        }
                        Column {
                            x: 76
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Metrics.spaceM
                            Rectangle { width: parent.parent.width - 96; height: 12; radius: Metrics.radiusS; color: BrowsingTheme.skeleton }
                            Rectangle { width: 100; height: 12; radius: Metrics.radiusS; color: BrowsingTheme.skeleton }
                        }
                    }
                }
            }

            PagedListView {
                id: folderList
                objectName: "folderList"
                anchors.fill: parent
                anchors.margins: Metrics.spaceL
                visible: pageState.body === "list"
                clip: true
                spacing: Metrics.spaceMl
                model: pageState.folders ? pageState.folders.filteredFolders : null
                pagedModel: pageState.folders ? pageState.folders.filteredFolders : null
                shortListShare: true
                refreshThreshold: 0
                // Hidden while no row is shown, it still pages on to find rows to show.
                pagingActive: page.visible
                // A card made for every row that scrolls in would keep memory for each of
                // them; the cards that scroll out show the rows that come in.
                reuseItems: true
                delegate: FolderCard {}
                footer: Item {
                    width: folderList.width // qmllint disable unqualified
                    height: pageState.isFetchingMore ? 48 : 0 // qmllint disable unqualified
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: pageState.isFetchingMore // qmllint disable unqualified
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
                onRetry: pageState.refresh(page)
            }
        }
    }

    component FolderCard: BrowsingCard {
        id: card
        required property int index
        order: index
        required property var json

        objectName: "folderCard_" + index
        width: ListView.view ? ListView.view.width : 0
        baseDuration: 200
        stepDuration: 25
        maxSteps: 12
        text: card.json.name === null || card.json.name === undefined ? "Unnamed Folder" : CatalogueText.displayName(card.json.name)
        // Not again while the page it opened is on its way in.
        busy: page.StackView.status === StackView.Deactivating // qmllint disable unqualified
        onActivated: pageState.openFolder(card.index, page) // qmllint disable unqualified
        ListView.onReused: card.fadeIn()

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                implicitWidth: 48
                implicitHeight: 48
                symbolSize: 30
                source: BrowsingUrls.sessionResource(card.json.icon_path || "")
                fallbackIcon: "folder"
            }
            Label {
                objectName: "folderName"
                Layout.fillWidth: true
                text: card.text
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: Metrics.fontL
                color: FolderTheme.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            BrowsingIcon { width: 20; height: 20; name: "chevronRight"; color: FolderTheme.textSecondary }
        }
    }
}
