import QtQuick
import Ovik

// A line icon of the Icons table, drawn in one colour.
Canvas {
    id: icon

    property string name
    property color color: AppColors.icon
    property real strokeWidth: 2
    // Closed shapes (the play triangle) may be filled as well as outlined.
    property bool filled: false

    implicitWidth: 24
    implicitHeight: 24
    antialiasing: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onFilledChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const drawn = Icons.path(icon.name)
        if (!drawn || width <= 0 || height <= 0)
            return
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = color
        ctx.lineWidth = strokeWidth
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.path = drawn
        ctx.stroke()
        if (filled) {
            ctx.fillStyle = color
            ctx.fill()
        }
    }
}
