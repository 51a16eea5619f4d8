import QtQuick
import Ovik

// The background of a catalogue input field: pale, rounded, a thin light border that
// takes the accent while the field has the focus.
Rectangle {
    property bool focused: false

    radius: Metrics.radiusL
    color: FolderTheme.fieldColor
    border.color: focused ? FolderTheme.fieldFocusBorder : FolderTheme.fieldBorder
    border.width: focused ? 1.5 : 1
}
