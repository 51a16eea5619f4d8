import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Ovik

// The question page's short error message: a red banner at the top of the window, over
// the page's dialogs, for three seconds. A new message takes the place of the one shown.
Item {
    id: toast

    property int duration: 3000
    property string message

    function show(text: string): void {
        message = text
        shown = true
        timer.restart()
    }

    property bool shown: false

    parent: Window.contentItem
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.top: parent ? parent.top : undefined
    anchors.margins: Metrics.spaceLx
    height: card.height
    z: 960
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
