import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer.
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.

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

    // A folder id that is not a number.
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
            text: "Invalid folder ID"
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

        ListView {
            id: list
            objectName: "entryList"
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            visible: tabView.view === "list"
            clip: true
            spacing: Metrics.spaceMl
            model: tabView.entries
            header: Item {
                width: list.width // qmllint disable unqualified
                height: legend.visible ? legend.implicitHeight + 12 : 0
                // The legend comes and goes with the entries (a refresh empties the list
                // first). A list that was at its top stays at its top, legend in view, instead
                // of keeping an offset that now lies below the grown header.
                function keepTop(): void {
                    if (!list.moving && list.contentY <= list.originY + height) // qmllint disable unqualified
                        list.positionViewAtBeginning()
                }
                // Qt.callLater is a function, which 6.4's qmllint takes for a property.
                onHeightChanged: Qt.callLater(keepTop) // qmllint disable type
                RowLayout {
                    id: legend
                    objectName: "legendRow"
                    visible: !page.isAdmin && list.count > 0 // qmllint disable unqualified
                    spacing: Metrics.spaceM
                    LegendChip {
                        objectName: "grantedChip"
                        colour: BrowsingTheme.granted
                        label: tabView.grantedCount + " accessible" // qmllint disable unqualified
                    }
                    LegendChip {
                        objectName: "lockedChip"
                        colour: BrowsingTheme.locked
                        label: tabView.lockedCount + " locked" // qmllint disable unqualified
                    }
                }
            }
            delegate: EntryCard {
                // Not again while its file downloads or the quiz player it opened comes in.
                busy: (tabView.tab === 0 && pageState.openingFiles.rows.indexOf(index) >= 0) // qmllint disable unqualified
                      || page.StackView.status === StackView.Deactivating // qmllint disable unqualified
                onActivated: page.openEntry(tabView.tab, index) // qmllint disable unqualified
            }
            footer: Item {
                width: list.width // qmllint disable unqualified
                height: tabView.loadingMore ? 48 : 0 // qmllint disable unqualified
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: tabView.loadingMore // qmllint disable unqualified
                    running: visible
                }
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
            paging: paging
            refresh: () => pageState.refresh()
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
                onRetry: pageState.refresh() // qmllint disable unqualified
            }
        }
    }

    component LegendChip: Rectangle {
        id: chip
        property color colour
        property string label

        implicitWidth: chipRow.implicitWidth + 20
        implicitHeight: 26
        radius: 13
        color: Metrics.tint(colour, 0.10)
        border.color: Metrics.tint(colour, 0.30)
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: Metrics.spaceS
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: Metrics.radiusXs
                color: chip.colour
            }
            Label {
                objectName: "chipLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                color: chip.colour
                font.pixelSize: Metrics.fontS
                font.bold: true
            }
        }
    }

    component EntryCard: BrowsingCard {
        id: card
        required property int index
        order: index
        required property bool isQuiz
        required property bool granted
        required property string title
        required property string iconPath
        required property string subtitle
        required property string pill

        readonly property color tone: page.isAdmin ? FolderTheme.accent // qmllint disable unqualified
                                                   : (card.granted ? BrowsingTheme.granted : BrowsingTheme.locked)

        objectName: (isQuiz ? "quizCard_" : "fileCard_") + index
        text: card.title
        width: ListView.view ? ListView.view.width : 0
        borderColor: page.isAdmin ? FolderTheme.cardBorder : Metrics.tint(tone, 0.35) // qmllint disable unqualified
        // The accent strip down the left edge of a learner's card.
        stripColor: page.isAdmin ? "transparent" : tone // qmllint disable unqualified

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                opacity: card.granted ? 1 : 0.55
                source: BrowsingUrls.sessionResource(card.iconPath)
                fallbackIcon: card.isQuiz ? "quiz" : "file"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXs
                Label {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    opacity: card.granted ? 1 : 0.65
                    text: card.title
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: Metrics.fontMl
                    color: FolderTheme.textPrimary
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
                RowLayout {
                    spacing: Metrics.spaceS
                    BrowsingIcon {
                        width: 14
                        height: 14
                        name: page.isAdmin ? "shield" : (card.granted ? "lockOpen" : "lock") // qmllint disable unqualified
                        color: page.isAdmin ? BrowsingTheme.granted : card.tone // qmllint disable unqualified
                    }
                    Label {
                        objectName: "cardSubtitle"
                        Layout.fillWidth: true
                        text: card.subtitle
                        textFormat: Text.PlainText
                        color: page.isAdmin ? FolderTheme.textSecondary : card.tone // qmllint disable unqualified
                        font.pixelSize: Metrics.fontSm
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle {
                implicitWidth: pillLabel.implicitWidth + 20
                implicitHeight: 28
                radius: Metrics.radiusLx
                color: card.tone
                Label {
                    id: pillLabel
                    objectName: "cardPill"
                    anchors.centerIn: parent
                    text: card.pill
                    color: "white"
                    font.bold: true
                    font.pixelSize: Metrics.fontS
                }
            }
        }
    }
}
