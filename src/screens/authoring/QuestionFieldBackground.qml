import QtQuick
import Ovik

// The box of the editor's inputs: light fill, rounded, a thin grey line that turns into a
// thicker accent line while the field has the focus.
Rectangle {
    property bool focused: false

    radius: Metrics.radiusL
    color: AuthoringTheme.fieldFill
    border.width: focused ? 1.5 : 1
    border.color: focused ? AuthoringTheme.accent : AuthoringTheme.border
}
