pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The list of a folder's tab: its cards (`delegate`, over `pagedModel`), a spinner while the
// first page loads and, while there are none, a symbol with a line that says so and a hint.
Item {
    id: area

    required property PagedListModel pagedModel
    required property bool loading
    property alias delegate: list.delegate
    property alias listName: list.objectName
    property alias emptyIcon: symbol.name
    property alias emptyTitle: titleLabel.text
    property alias emptyHint: hintLabel.text

    BusyIndicator {
        objectName: "listSpinner"
        anchors.centerIn: parent
        running: area.loading && list.count === 0
        visible: running
    }

    ColumnLayout {
        objectName: "emptyState"
        anchors.centerIn: parent
        visible: !area.loading && list.count === 0
        spacing: Metrics.spaceM
        AppIcon {
            id: symbol
            Layout.alignment: Qt.AlignHCenter
            color: FolderTheme.accent
            implicitWidth: 48
            implicitHeight: 48
        }
        Label {
            id: titleLabel
            Layout.alignment: Qt.AlignHCenter
            font.pixelSize: Metrics.fontL
            font.bold: true
            color: FolderTheme.textPrimary
        }
        Label {
            id: hintLabel
            Layout.alignment: Qt.AlignHCenter
            color: FolderTheme.textSecondary
        }
    }

    CatalogueList {
        id: list
        anchors.fill: parent
        spacing: Metrics.spaceMl
        bottomMargin: Metrics.spaceXl
        pagedModel: area.pagedModel
    }
}
