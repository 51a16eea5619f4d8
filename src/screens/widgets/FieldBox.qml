import QtQuick
import Ovik

// The box of an input field: rounded, thin border, light fill (greyed when disabled).
Rectangle {
    property bool fieldEnabled: true

    radius: Metrics.radiusL
    border.width: 1
    border.color: UMTheme.fieldBorder
    color: fieldEnabled ? UMTheme.fieldFill : UMTheme.fieldFillDisabled
}
