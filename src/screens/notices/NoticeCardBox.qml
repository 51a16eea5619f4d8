import QtQuick
import Ovik

// The white box of a notice card (and of the detail page's content): rounded, with one
// soft shadow below. The shadow is a nine-patch picture stretched under the box, so a box
// as tall as a long notice needs no offscreen layer of its size.
Rectangle {
    radius: NoticeTheme.cardRadius
    color: "white"

    BorderImage {
        readonly property int blur: NoticeTheme.cardShadowBlur
        z: -1
        anchors.fill: parent
        anchors.leftMargin: -blur
        anchors.rightMargin: -blur
        anchors.topMargin: -blur + NoticeTheme.cardShadowOffset
        anchors.bottomMargin: -blur - NoticeTheme.cardShadowOffset
        source: AssetImages.shadow(NoticeTheme.cardRadius, blur, NoticeTheme.cardShadow)
        border.left: AssetImages.shadowBorder(NoticeTheme.cardRadius, blur)
        border.right: border.left
        border.top: border.left
        border.bottom: border.left
    }
}
