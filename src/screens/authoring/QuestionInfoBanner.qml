import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A tinted note box: information icon and text in one colour.
Rectangle {
    id: banner

    property string text
    property color tint: AuthoringTheme.accent
    property color background: AuthoringTheme.accentPale
    property string glyph: "info"

    implicitHeight: row.implicitHeight + 16
    radius: Metrics.radiusM
    color: banner.background
    border.width: 1
    border.color: Metrics.tint(tint, 0.3)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Metrics.spaceM
        spacing: Metrics.spaceM
        AppIcon {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: banner.glyph
            color: banner.tint
        }
        Label {
            Layout.fillWidth: true
            text: banner.text
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: Metrics.fontS
            font.weight: Font.Medium
            color: banner.tint
        }
    }
}
