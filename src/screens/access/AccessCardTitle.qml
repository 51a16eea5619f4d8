import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The name on a card of the access screens: one bold line as wide as there is room, cut
// short at its end.
Label {
    textFormat: Text.PlainText
    font.pixelSize: Metrics.fontMl
    font.bold: true
    color: UMTheme.darkText
    elide: Text.ElideRight
    maximumLineCount: 1
    Layout.fillWidth: true
}
