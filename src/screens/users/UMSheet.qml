import QtQuick
import Ovik

// The bottom sheet of the user screens: the shared sheet in the users' colours, its column
// kept clear of the sides and at most 560 wide. Opened by its screen, never by dragging
// from the window's edge; made for one opening: it goes when it has closed.
BottomSheet {
    accent: UMTheme.accent
    iconFill: UMTheme.sheetIconFill
    handleColor: UMTheme.sheetHandle
    titleColor: UMTheme.darkText
    maxBodyWidth: 560
    sideInset: Metrics.spaceXxl
    headingLeftMargin: 0
    headingRightMargin: 0
    handleTopMargin: Metrics.spaceLx
    bottomSpace: 34
    handleSize: Qt.size(40, 4)
    iconSize: 22
    dragMargin: 0
    focus: true
}
