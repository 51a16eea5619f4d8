import QtQuick
import QtQuick.Controls
import Ovik

// The foot of a section of a SectionedListView: a spinner below a gap while the section's
// next page loads, nothing otherwise.
Item {
    id: foot

    required property SectionSlot slot
    required property bool shown
    required property real gap

    height: foot.shown ? foot.gap + 28 : 0
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: foot.gap
        visible: foot.shown
        running: visible
        implicitWidth: 28
        implicitHeight: 28
    }
}
