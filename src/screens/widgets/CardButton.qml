import QtQuick
import QtQuick.Controls
import Ovik

// What a person clicks that is not a plain button: a card, tile, chip, thumbnail or picker
// circle. A button underneath, so Tab reaches it, Return and Space press it, the window's
// focus ring marks it (rounded by `focusRadius`), a screen reader names it, and the pointer
// shows a hand over it. Up and Down move to the next card of the same list. `activated` is
// its action, not sent while `busy` (the card's own download or page is on its way), so a
// double click starts it once.
AbstractButton {
    id: control

    property bool busy: false
    property real focusRadius: Metrics.radiusM
    // Read by the window's keyboard navigation.
    readonly property bool cardNavigation: true

    signal activated()

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: text
    onClicked: {
        if (!control.busy)
            control.activated()
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
