import QtQuick
import Ovik

// The catalogue's raised card: white, rounded, a thin light border and a soft shadow
// below. Put it behind a card's content (anchors.fill).
ShadowCard {
    property color borderColor: FolderTheme.cardBorder

    radius: Metrics.radiusXl
    color: FolderTheme.cardColor
    border.color: borderColor
    border.width: FolderTheme.cardBorderWidth
    shadowBlur: FolderTheme.cardShadowBlur
    shadowOffset: FolderTheme.cardShadowOffset
    shadowColor: FolderTheme.cardShadow
}
