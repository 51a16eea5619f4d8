import QtQuick
import Ovik

// The white box of a notice card (and of the detail page's content): rounded, with one
// soft shadow below.
ShadowCard {
    radius: Metrics.radiusXl
    shadowBlur: NoticeTheme.cardShadowBlur
    shadowOffset: NoticeTheme.cardShadowOffset
    shadowColor: NoticeTheme.cardShadow
}
