import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The title of one section of a content list, with its icon and count.
RowLayout {
    id: header

    property string iconName
    property string title
    property int count

    spacing: Metrics.spaceMl

    Rectangle {
        width: 30
        height: 30
        radius: Metrics.radiusM
        color: BrowsingTheme.banner
        BrowsingIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            name: header.iconName
            color: FolderTheme.accent
        }
    }
    Label {
        text: header.title
        font.bold: true
        font.pixelSize: Metrics.fontL
        color: FolderTheme.textPrimary
    }
    Rectangle {
        implicitWidth: countLabel.implicitWidth + 16
        implicitHeight: 22
        radius: 11
        color: BrowsingTheme.banner
        Label {
            id: countLabel
            objectName: "sectionCount"
            anchors.centerIn: parent
            text: header.count
            color: FolderTheme.accent
            font.bold: true
            font.pixelSize: Metrics.fontS
        }
    }
    Item { Layout.fillWidth: true }
}
