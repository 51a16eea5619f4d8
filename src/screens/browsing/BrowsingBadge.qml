import QtQuick
import QtQuick.Controls
import Ovik

// A rounded label in a page's heading: an icon and a word, both in `tint`, on `fill`.
Rectangle {
    id: badge

    property string iconName
    property string text
    property color tint

    implicitWidth: badgeRow.implicitWidth + 20
    implicitHeight: 30
    radius: 15

    Row {
        id: badgeRow
        anchors.centerIn: parent
        spacing: Metrics.spaceS
        BrowsingIcon { width: 16; height: 16; name: badge.iconName; color: badge.tint }
        Label { text: badge.text; color: badge.tint; font.bold: true }
    }
}
