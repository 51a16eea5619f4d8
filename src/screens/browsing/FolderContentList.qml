pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The body of a folder's content page: its heading, then a spinner while the first pages
// load, the quiz sets and then the files, each under its header while it has any (only the
// cards in view are made, with a spinner under the files while a next page loads), or the
// panel of a folder with nothing to show. For a guest a notice leads the list. The page gives
// its state's values, the row of a card and what its heading shows after the title.
ColumnLayout {
    id: body

    required property Item page
    property bool guest: false
    property string folderName
    property string subtitle
    property bool showSpinner
    property bool showList
    property bool showEmpty
    required property PagedListModel quizSets
    required property PagedListModel files
    // A folder id that is not a number loads nothing, so nothing pages.
    property bool paged: true
    property bool loadingMore
    property string emptyTitle
    property string emptyMessage
    // Made with `slot`, the SectionSlot of its row (see SectionedListView).
    property alias rowPart: contentList.rowPart
    // What the heading shows after the title (a badge).
    default property alias trailing: heading.trailing

    signal retry()

    spacing: Metrics.spaceL

    PageHeader {
        id: heading
        Layout.fillWidth: true
        spacing: Metrics.spaceL
        back: BrowsingBackButton { onClicked: Navigation.pop(body.page) }
        title: body.folderName
        titleName: "folderTitle"
        titleFont.pixelSize: Metrics.fontTitle
        titleColor: FolderTheme.textPrimary
        subtitle: body.subtitle
        subtitleColor: FolderTheme.textSecondary
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        BusyIndicator {
            objectName: "contentSpinner"
            anchors.centerIn: parent
            visible: body.showSpinner
            running: visible
        }

        SectionedListView {
            id: contentList
            objectName: "contentList"
            anchors.fill: parent
            visible: body.showList
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            lists: [body.quizSets, body.files]
            pagedLists: body.paged ? [body.files, body.quizSets] : []
            // Hidden while nothing is shown yet, it still pages on to find rows to show.
            pagingActive: body.page.visible
            refreshThreshold: 0

            headerPart: Column {
                id: header
                required property SectionSlot slot
                readonly property bool isQuiz: slot.sectionIndex === 0
                readonly property int count: isQuiz ? body.quizSets.count : body.files.count

                // The guest's notice and the gap under it lead the page.
                Rectangle {
                    objectName: "guestInfoBanner"
                    visible: body.guest && header.isQuiz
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
                Item { width: 1; height: 16; visible: body.guest && header.isQuiz }
                // Between the quiz sets and the files while both have rows.
                Item {
                    objectName: header.isQuiz ? "" : "sectionGap"
                    width: 1
                    height: 20
                    visible: !header.isQuiz && body.quizSets.count > 0 && body.files.count > 0
                }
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

            // Under the files, the spinner while a next page of either list loads.
            footerPart: BrowsingListFooter {
                required property SectionSlot slot
                shown: slot.sectionIndex === 1 && body.loadingMore
            }
        }

        BrowsingEmptyState {
            objectName: "emptyState"
            anchors.fill: parent
            visible: body.showEmpty
            iconName: "folderOpen"
            title: body.emptyTitle
            message: body.emptyMessage
            onRetry: body.retry()
        }
    }
}
