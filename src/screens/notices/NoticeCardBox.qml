import QtQuick
import Qt5Compat.GraphicalEffects
import Ovik

// The white box of a notice card (and of the detail page's content): rounded, with one
// soft shadow below.
Rectangle {
    radius: NoticeTheme.cardRadius
    color: "white"

    layer.enabled: true
    layer.effect: DropShadow {
        verticalOffset: NoticeTheme.cardShadowOffset
        radius: NoticeTheme.cardShadowBlur
        samples: 25
        color: NoticeTheme.cardShadow
        transparentBorder: true
    }
}
