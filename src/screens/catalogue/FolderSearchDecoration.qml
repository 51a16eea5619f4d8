import QtQuick
import Qt5Compat.GraphicalEffects
import Ovik

// The background of a catalogue search field: white, rounded, a thin border and a faint shadow.
Item {
    id: decoration

    property bool focused: false

    RectangularGlow {
        anchors.fill: parent
        anchors.topMargin: FolderTheme.searchShadowOffset
        anchors.bottomMargin: -FolderTheme.searchShadowOffset
        glowRadius: FolderTheme.searchShadowBlur
        spread: 0
        color: FolderTheme.searchShadow
        cornerRadius: FolderTheme.searchRadius + glowRadius
    }

    Rectangle {
        anchors.fill: parent
        radius: FolderTheme.searchRadius
        color: FolderTheme.searchColor
        border.color: decoration.focused ? FolderTheme.fieldFocusBorder : FolderTheme.searchBorder
        border.width: decoration.focused ? 1.5 : 1
    }
}
