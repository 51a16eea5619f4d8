import QtQuick
import Qt5Compat.GraphicalEffects
import Ovik

// The catalogue's raised card: white, rounded, a thin light border and a soft shadow
// below. Put it behind a card's content (anchors.fill).
Item {
    id: decoration

    property color color: FolderTheme.cardColor
    property color borderColor: FolderTheme.cardBorder

    RectangularGlow {
        anchors.fill: parent
        anchors.topMargin: FolderTheme.cardShadowOffset
        anchors.bottomMargin: -FolderTheme.cardShadowOffset
        glowRadius: FolderTheme.cardShadowBlur
        spread: 0
        color: FolderTheme.cardShadow
        cornerRadius: FolderTheme.cardRadius + glowRadius
    }

    Rectangle {
        anchors.fill: parent
        radius: FolderTheme.cardRadius
        color: decoration.color
        border.color: decoration.borderColor
        border.width: FolderTheme.cardBorderWidth
    }
}
