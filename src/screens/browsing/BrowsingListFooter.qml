import QtQuick
import QtQuick.Controls

// The foot of a paged list: a spinner while its next page loads (`shown`), no room otherwise.
Item {
    id: footer

    property bool shown

    width: ListView.view ? ListView.view.width : 0
    height: shown ? 48 : 0

    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: footer.shown
        running: visible
    }
}
