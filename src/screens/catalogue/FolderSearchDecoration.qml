import QtQuick
import Ovik

// The background of a catalogue search field: white, rounded, a thin border and a faint shadow.
ShadowCard {
    id: decoration

    property bool focused: false

    radius: Metrics.radiusLx
    color: FolderTheme.searchColor
    border.color: decoration.focused ? FolderTheme.fieldFocusBorder : FolderTheme.searchBorder
    border.width: decoration.focused ? 1.5 : 1
    shadowBlur: FolderTheme.searchShadowBlur
    shadowOffset: FolderTheme.searchShadowOffset
    shadowColor: FolderTheme.searchShadow
}
