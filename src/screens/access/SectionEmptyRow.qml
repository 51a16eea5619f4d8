pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The row of a section of a SectionedListView that has no items: below a gap, a card inset
// from the view's sides (its face is the children) with a symbol and a line that says so.
Item {
    id: row

    required property SectionSlot slot
    required property real gap
    required property real cardHeight
    required property string iconName
    required property string text
    property real iconSize: 30
    property color iconColor: UMTheme.mutedText
    default property alias face: frame.data

    height: row.gap + frame.height

    Item {
        id: frame
        x: 16
        y: row.gap
        width: row.width - 32
        height: row.cardHeight
    }
    ColumnLayout {
        anchors.centerIn: frame
        spacing: Metrics.spaceM
        AppIcon { Layout.alignment: Qt.AlignHCenter; width: row.iconSize; height: row.iconSize; name: row.iconName; color: row.iconColor }
        Label { text: row.text; font.pixelSize: Metrics.fontM; color: UMTheme.mutedText }
    }
}
