import QtQuick
import Ovik

// The catalogue's raised card: white, rounded, a thin light border and a soft shadow
// below. Put it behind a card's content (anchors.fill). The shadow is a ready-made
// nine-patch picture, so a card draws no blur and no offscreen layer while a list scrolls.
Item {
    id: decoration

    property color color: FolderTheme.cardColor
    property color borderColor: FolderTheme.cardBorder

    BorderImage {
        readonly property int blur: FolderTheme.cardShadowBlur
        anchors.fill: parent
        anchors.leftMargin: -blur
        anchors.rightMargin: -blur
        anchors.topMargin: -blur + FolderTheme.cardShadowOffset
        anchors.bottomMargin: -blur - FolderTheme.cardShadowOffset
        source: AssetImages.shadow(FolderTheme.cardRadius, blur, FolderTheme.cardShadow)
        border.left: AssetImages.shadowBorder(FolderTheme.cardRadius, blur)
        border.right: border.left
        border.top: border.left
        border.bottom: border.left
    }

    Rectangle {
        anchors.fill: parent
        radius: FolderTheme.cardRadius
        color: decoration.color
        border.color: decoration.borderColor
        border.width: FolderTheme.cardBorderWidth
    }
}
