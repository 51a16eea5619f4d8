import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The question page's short error message: a red banner at the top of the window, over
// the page's dialogs, for three seconds. A new message takes the place of the one shown.
// A layer of its own that takes neither the focus nor a press beside it, so that the
// editor beneath stays in use.
Popup {
    id: toast

    property int duration: 3000
    property string message

    function show(text: string): void {
        message = text
        shown = true
        timer.restart()
    }

    property bool shown: false

    parent: Overlay.overlay
    x: Metrics.spaceLx
    y: Metrics.spaceLx
    width: parent ? parent.width - 2 * Metrics.spaceLx : 0
    height: card.height
    padding: 0
    // Under the message banners, above every other layer.
    z: 99999
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    background: null
    enter: null
    exit: null
    visible: shown

    Timer {
        id: timer
        interval: toast.duration
        onTriggered: toast.shown = false
    }

    Rectangle {
        id: card
        objectName: "toast"
        width: parent.width
        height: row.implicitHeight + 24
        radius: Metrics.radiusL
        color: AuthoringTheme.red

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            spacing: Metrics.spaceMl
            AppIcon {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                name: "errorOutline"
                color: "white"
            }
            Label {
                objectName: "toastMessage"
                Layout.fillWidth: true
                text: toast.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: Metrics.fontM
            }
        }
    }
}
