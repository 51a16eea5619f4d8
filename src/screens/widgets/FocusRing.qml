import QtQuick
import QtQuick.Templates as T
import Ovik

// The window's one focus mark: a ring around the control that the keyboard moved the focus
// to (Tab, Backtab), drawn over it wherever it lies, on a page or in a sheet or dialog.
// Fields show their focus themselves; a press with the pointer shows no ring. The ring is
// the primary colour around a white one, so it shows on white, tinted and coloured bars
// alike, and it follows a card's round shape (`focusRadius`) or a round tool button's.
Rectangle {
    id: ring

    // The item with the window's active focus.
    property Item target: null
    readonly property bool shown: (target as T.Control)?.visualFocus === true
    property Item home: null
    readonly property real targetRadius: {
        const card = ring.target as CardButton
        if (card)
            return card.focusRadius
        const tool = ring.target as T.ToolButton
        if (tool)
            return Math.min(tool.width, tool.height) / 2
        return Metrics.radiusM
    }

    parent: shown ? target : home
    visible: shown
    anchors.fill: parent
    anchors.margins: -3
    z: 10000
    radius: ring.targetRadius + 3
    color: "transparent"
    border.color: AppColors.primary
    border.width: 2

    Rectangle {
        objectName: "focusRingInner"
        anchors.fill: parent
        anchors.margins: ring.border.width
        radius: Math.max(0, ring.radius - ring.border.width)
        color: "transparent"
        border.color: "white"
        border.width: 1.5
    }
}
