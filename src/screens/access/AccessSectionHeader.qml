import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The head of a section of files or quiz sets: its title and its number in a pill, or with
// `striped` an accent stripe before the title and the pill at the far end.
RowLayout {
    id: section

    required property string title
    required property int count
    property bool striped: false

    spacing: Metrics.spaceMl
    Rectangle { visible: section.striped; width: 4; height: 20; radius: 2; color: UMTheme.accent }
    Label { text: section.title; font.pixelSize: Metrics.fontLx; font.bold: true; color: UMTheme.darkText }
    Item { visible: section.striped; Layout.fillWidth: true }
    Rectangle {
        implicitWidth: countText.implicitWidth + 18
        implicitHeight: 24
        radius: Metrics.radiusL
        color: Metrics.tint(UMTheme.accent, 0.12)
        Label {
            id: countText
            objectName: "sectionCount"
            anchors.centerIn: parent
            text: section.count
            font.pixelSize: Metrics.fontS
            font.bold: true
            color: UMTheme.accent
        }
    }
    Item { visible: !section.striped; Layout.fillWidth: true }
}
