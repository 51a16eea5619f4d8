import QtQuick
import Ovik

// A rounded box with one soft shadow below it. The shadow is a nine-patch picture stretched
// under the box, so a box as tall as a long notice needs no offscreen layer of its size.
Rectangle {
    id: card

    property int shadowBlur: 10
    property int shadowOffset: 3
    property color shadowColor: AppColors.shadow

    color: "white"

    // A transparent shadow draws nothing.
    BorderImage {
        z: -1
        visible: card.shadowColor.a > 0
        anchors.fill: parent
        anchors.leftMargin: -card.shadowBlur
        anchors.rightMargin: -card.shadowBlur
        anchors.topMargin: -card.shadowBlur + card.shadowOffset
        anchors.bottomMargin: -card.shadowBlur - card.shadowOffset
        source: AssetImages.shadow(card.radius, card.shadowBlur, card.shadowColor)
        border.left: AssetImages.shadowBorder(card.radius, card.shadowBlur)
        border.right: border.left
        border.top: border.left
        border.bottom: border.left
    }
}
