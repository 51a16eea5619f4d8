import QtQuick
import QtQuick.Controls
import Ovik

// A field label of the editor: small bold slate-grey capitals, letter-spaced.
Label {
    font.pixelSize: Metrics.fontXs
    font.weight: Font.Bold
    font.letterSpacing: 0.8
    color: AuthoringTheme.label
    textFormat: Text.PlainText
    elide: Text.ElideRight
}
