pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// One folder's files and quiz sets in two tabs: for a learner what is granted (and what is
// locked), for an administrator everything.
Page {
    id: page
    objectName: "UserFolderDetailsPage"

    required property string folderId
    required property string folderName
    required property string email
    required property bool isAdmin
    required property int userId

    background: Rectangle { color: FolderTheme.pageBackground }

    UserFolderDetailsState {
        id: pageState
        folderIdText: page.folderId
        folderName: page.folderName
        email: page.email
        isAdmin: page.isAdmin
        userId: page.userId
        session: ViewModels.session
    }

    Component.onCompleted: pageState.start(page)

    SnackBar { id: snackBar }

    DownloadProgressDialog { flow: pageState.downloader.flow }

    Connections {
        target: pageState
        function onMessage(text: string, colour: color, duration: int) { snackBar.showTinted(text, colour, duration) }
        function onLockedMessage(text: string, colour: color, duration: int) {
            snackBar.showTintedWithIcon(text, colour, duration, "lock")
        }
    }

    QuizRouteWatcher {
        id: quizWatcher
        stack: page.StackView.view
        // The lists reload once the quiz loader has handed over (or was left).
        onEnded: pageState.refresh()
    }

    InvalidFolderNotice {
        anchors.centerIn: parent
        visible: !pageState.validFolderId
        page: page
        title: "Invalid folder ID"
        text: pageState.invalidIdText
    }

    ColumnLayout {
        anchors.fill: parent
        visible: pageState.validFolderId
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 24
            color: FolderTheme.cardColor

            PageHeader {
                id: headerRow
                anchors.fill: parent
                anchors.margins: Metrics.spaceL
                spacing: Metrics.spaceL
                back: BrowsingBackButton { onClicked: Navigation.pop(page) }
                title: pageState.folderName
                titleName: "folderTitle"
                titleFont.pixelSize: Metrics.fontXxl
                titleColor: FolderTheme.textPrimary
                subtitle: pageState.modeLine
                subtitleName: "modeLine"
                subtitleColor: FolderTheme.textSecondary

                BrowsingRefreshButton {
                    busy: pageState.isBusy
                    onClicked: pageState.refresh()
                }

                IconButton {
                    objectName: "homeButton"
                    iconName: "home"
                    iconColor: FolderTheme.accent
                    ToolTip.visible: hovered
                    ToolTip.text: "Home"
                    onClicked: pageState.goHome(page)
                }
            }
        }

        TabBar {
            id: tabBar
            objectName: "tabBar"
            Layout.fillWidth: true
            Material.accent: FolderTheme.accent

            TabCountButton {
                objectName: "filesTab"
                label: "Files"
                iconName: "file"
                count: pageState.filesBadge
            }
            TabCountButton {
                objectName: "quizTab"
                label: "Quiz Sets"
                iconName: "quiz"
                count: pageState.quizBadge
            }
        }

        SwipeView {
            id: tabs
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabBar.currentIndex
            onCurrentIndexChanged: tabBar.currentIndex = currentIndex
            clip: true

            FolderTab {
                objectName: "filesTabView"
                tab: 0
                view: pageState.filesView
                entries: pageState.fileEntries
                pages: pageState.filesPages
                loadingMore: pageState.filesLoadingMore
                emptyText: pageState.filesEmptyText
                failedText: pageState.filesFailedText
                grantedCount: pageState.grantedFileCount
                lockedCount: pageState.lockedFileCount
            }
            FolderTab {
                objectName: "quizTabView"
                tab: 1
                view: pageState.quizView
                entries: pageState.quizEntries
                pages: pageState.quizPages
                loadingMore: pageState.quizLoadingMore
                emptyText: pageState.quizEmptyText
                failedText: pageState.quizFailedText
                grantedCount: pageState.grantedQuizCount
                lockedCount: pageState.lockedQuizCount
            }
        }
    }

    function openEntry(tab: int, row: int): void {
        if (tab === 0) {
            pageState.openFile(row)
        } else if (pageState.openQuizSet(row, page)) {
            quizWatcher.watchTop()
        }
    }

    component TabCountButton: TabButton {
        id: tabButton
        property string label
        property string iconName
        property int count

        contentItem: Row {
            spacing: Metrics.spaceM
            anchors.centerIn: parent
            BrowsingIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: tabButton.iconName
                color: tabButton.checked ? FolderTheme.accent : FolderTheme.textSecondary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: tabButton.label
                font.bold: true
                color: tabButton.checked ? FolderTheme.accent : FolderTheme.textSecondary
            }
            CountBadge {
                anchors.verticalCenter: parent.verticalCenter
                count: tabButton.count
                checked: tabButton.checked
            }
        }
    }

    // A tab's count in a pill at least as wide as it is high.
    component CountBadge: Rectangle {
        id: badge
        property int count
        property bool checked
        implicitWidth: Math.max(22, badgeLabel.implicitWidth + 12)
        implicitHeight: 20
        radius: Metrics.radiusS
        color: badge.checked ? FolderTheme.accent : BrowsingTheme.skeleton
        Label {
            id: badgeLabel
            objectName: "tabBadge"
            anchors.centerIn: parent
            text: badge.count
            font.pixelSize: Metrics.fontS
            font.bold: true
            color: badge.checked ? "white" : FolderTheme.textPrimary
        }
    }

    component FolderTab: Item {
        id: tabView
        property int tab
        property string view
        property PagedListModel entries
        property var pages: []
        property bool loadingMore
        property string emptyText
        property string failedText
        readonly property bool failed: view === "failed"
        property int grantedCount
        property int lockedCount

        BusyIndicator {
            objectName: "tabSpinner"
            anchors.centerIn: parent
            visible: tabView.view === "spinner"
            running: visible
        }

        FolderEntryList {
            id: list
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            visible: tabView.view === "list"
            model: tabView.entries
            isAdmin: page.isAdmin
            grantedCount: tabView.grantedCount
            lockedCount: tabView.lockedCount
            loadingMore: tabView.loadingMore
            delegate: EntryCard {
                // Not again while its file downloads or the quiz player it opened comes in.
                // (6.4's qmllint does not see the array methods of a list.)
                busy: (tabView.tab === 0 && pageState.openingFiles.rows.indexOf(index) >= 0) // qmllint disable type
                      || page.StackView.status === StackView.Deactivating
                onActivated: page.openEntry(tabView.tab, index)
            }
        }

        PagedScroll {
            id: paging
            flickable: list
            models: tabView.pages
            shortListShare: true
            // A tab that shows no list yet still pages on while its lists may bring this
            // folder's items.
            active: tabView.visible && tabView.view !== "empty" && !tabView.failed
            refreshThreshold: 70
        }

        PullToRefresh {
            id: pull
            paging: paging
            onTriggered: pull.follow(pageState.refresh())
        }

        // Always scrollable, so that it can be pulled too.
        Flickable {
            id: emptyFlick
            anchors.fill: parent
            visible: tabView.view === "empty" || tabView.failed
            contentHeight: height + 1
            BrowsingEmptyState {
                objectName: tabView.failed ? "failedState" : "emptyState"
                width: emptyFlick.width
                height: emptyFlick.height
                iconName: tabView.failed ? "info" : "folderOpen"
                title: tabView.failed ? "Could not load" : "Nothing here"
                message: tabView.failed ? tabView.failedText : tabView.emptyText
                onRetry: pageState.refresh()
            }
        }
    }

    component EntryCard: BrowsingCard {
        id: card
        required property int index
        required property bool isQuiz
        required property bool granted
        required property string iconPath
        required title
        required subtitle
        required pill

        readonly property color tone: page.isAdmin ? FolderTheme.accent
                                                   : (card.granted ? BrowsingTheme.granted : BrowsingTheme.locked)

        order: index
        objectName: (isQuiz ? "quizCard_" : "fileCard_") + index
        text: card.title
        width: ListView.view ? ListView.view.width : 0
        borderColor: page.isAdmin ? FolderTheme.cardBorder : Metrics.tint(tone, 0.35)
        // The accent strip down the left edge of a learner's card.
        stripColor: page.isAdmin ? "transparent" : tone
        iconSource: BrowsingUrls.sessionResource(card.iconPath)
        fallbackIcon: card.isQuiz ? "quiz" : "file"
        iconBox.opacity: card.granted ? 1 : 0.55
        titleName: "cardTitle"
        titleFont.pixelSize: Metrics.fontMl
        titleLines: 2
        titleOpacity: card.granted ? 1 : 0.65
        subtitleName: "cardSubtitle"
        subtitleIcon: page.isAdmin ? "shield" : (card.granted ? "lockOpen" : "lock")
        subtitleIconColor: page.isAdmin ? BrowsingTheme.granted : card.tone
        subtitleColor: page.isAdmin ? FolderTheme.textSecondary : card.tone
        pillColor: card.tone
    }
}
