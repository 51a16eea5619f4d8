import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The body of a free-content page: its heading with the folder count (and, for a guest, the
// guest badge) and the refresh button, a search over the folders' names, and the folders.
// The page gives its state's values and the card of a folder.
ColumnLayout {
    id: body

    required property Item page
    property bool guest: false
    property string countText
    property bool refreshing
    property alias showSpinner: folderArea.showSpinner
    property alias showList: folderArea.showList
    property alias showEmpty: folderArea.showEmpty
    property alias folders: folderArea.folders
    property alias loadingMore: folderArea.loadingMore
    property alias delegate: folderArea.delegate

    signal searchChanged(string text)
    // The refresh button and the empty list's Retry.
    signal refreshRequested()

    spacing: Metrics.spaceL

    PageHeader {
        Layout.fillWidth: true
        spacing: Metrics.spaceL
        back: BrowsingBackButton { onClicked: Navigation.pop(body.page) }
        title: "Free Content"
        titleFont.pixelSize: Metrics.fontTitle
        titleColor: FolderTheme.textPrimary
        subtitle: body.countText
        subtitleName: "folderCount"
        subtitleColor: FolderTheme.textSecondary

        BrowsingBadge {
            objectName: "guestBadge"
            visible: body.guest
            color: Qt.rgba(0.06, 0.73, 0.51, 0.12)
            iconName: "person"
            text: "Guest"
            tint: BrowsingTheme.guestBadge
        }

        BrowsingRefreshButton {
            busy: body.refreshing
            onClicked: body.refreshRequested()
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
                onTextChanged: body.searchChanged(text)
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

    BrowsingFolderList {
        id: folderArea
        Layout.fillWidth: true
        Layout.fillHeight: true
        list.spacing: Metrics.spaceL
        emptyMessage: "Pull to refresh or tap retry below."
        onRetry: body.refreshRequested()
    }
}
