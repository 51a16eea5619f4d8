import QtQuick
import QtQuick.Controls
import Ovik

// A text that acts as a link: primary colour, underlined on hover. A button, so that Tab
// reaches it, the focus ring marks it, and a click, Space or Return follows it.
AbstractButton {
    id: link

    property color color: AppColors.primary

    font.pixelSize: Metrics.fontM
    font.bold: true
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Link

    contentItem: Label {
        text: link.text
        font.pixelSize: link.font.pixelSize
        font.bold: link.font.bold
        font.underline: link.hovered
        color: link.color
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
