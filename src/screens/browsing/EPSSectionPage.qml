pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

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

        BrowsingFolderList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            showList: pageState.body === "list"
            showEmpty: pageState.body === "empty"
            folders: pageState.folders ? pageState.folders.filteredFolders : null
            loadingMore: pageState.isFetchingMore
            list.anchors.margins: Metrics.spaceL
            list.spacing: Metrics.spaceMl
            list.shortListShare: true
            // A card made for every row that scrolls in would keep memory for each of
            // them; the cards that scroll out show the rows that come in.
            list.reuseItems: true
            onRetry: pageState.refresh(page)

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

            delegate: FolderCard {
                id: card
                required property var json

                baseDuration: 200
                stepDuration: 25
                maxSteps: 12
                text: card.json.name === null || card.json.name === undefined ? "Unnamed Folder" : CatalogueText.displayName(card.json.name)
                iconSource: BrowsingUrls.sessionResource(card.json.icon_path || "")
                iconBox.implicitWidth: 48
                iconBox.implicitHeight: 48
                iconBox.symbolSize: 30
                titleLines: 2
                // Not again while the page it opened is on its way in.
                busy: page.StackView.status === StackView.Deactivating
                onActivated: pageState.openFolder(card.index, page)
                ListView.onReused: card.fadeIn()
            }
        }
    }
}
