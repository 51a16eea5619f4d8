pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A modal layer of the question screens, over the whole window unless it gives its own size,
// under the message banners (so that they stay readable above it): nothing beneath takes a
// pointer or a key while it is open, Tab stays inside it, and focus goes back to its opener
// when it closes. When closable, Escape and a press outside it close it.
Popup {
    id: modalLayer

    property color shade: "transparent"
    property bool closable: true

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: modalLayer.closable ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    background: null
    Overlay.modal: Rectangle {
        color: modalLayer.shade
    }
}
