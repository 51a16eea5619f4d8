import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The name on a catalogue card: one bold line as wide as there is room, cut short at its end.
Label {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font.pixelSize: Metrics.fontMl
    font.bold: true
    color: FolderTheme.textPrimary
}
