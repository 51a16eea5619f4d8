import QtQuick
import QtQuick.Templates as T
import Ovik

// The window's one focus mark: a ring around the control that the keyboard moved the focus
// to (Tab, Backtab), drawn over it wherever it lies, on a page or in a sheet or dialog.
// Fields show their focus themselves; a press with the pointer shows no ring.
Rectangle {
    id: ring

    // The item with the window's active focus.
    property Item target: null
    readonly property bool shown: (target as T.Control)?.visualFocus === true
    property Item home: null

    parent: shown ? target : home
    visible: shown
    anchors.fill: parent
    anchors.margins: -3
    z: 10000
    radius: Metrics.radiusM
    color: "transparent"
    border.color: AppColors.primary
    border.width: 2
}
