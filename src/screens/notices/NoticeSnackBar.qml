import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// Short messages at the foot of the window for the notice screens: plain (dark), success
// (green) or error (red), and a progress line with a spinner that its owner closes early.
// A new message replaces the one on view.
Popup {
    id: bar
    objectName: "noticeSnackBar"

    enum Kind { Plain, Success, Failure }

    property string message
    property int kind: NoticeSnackBar.Plain
    property bool busy: false
    property int durationMs: 4000

    function show(text: string, kind: int): void {
        showFor(text, kind, 4000, false)
    }
    function showProgress(text: string, durationMs: int): void {
        showFor(text, NoticeSnackBar.Plain, durationMs, true)
    }
    // Closes the progress line, and only that.
    function hideProgress(): void {
        if (busy)
            close()
    }
    function showFor(text: string, kind: int, duration: int, progress: bool): void {
        message = text
        bar.kind = kind
        busy = progress
        durationMs = duration
        open()
        timer.restart()
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 16
    width: parent ? Math.min(parent.width - 32, 600) : 300
    y: parent ? parent.height - height - 16 : 0
    padding: Metrics.spaceLx
    closePolicy: Popup.NoAutoClose
    // The window's banners rest above the room this bar takes at the foot while it shows.
    readonly property real footRoom: visible ? height + 16 : 0
    onFootRoomChanged: Banners.reserveFoot(bar, footRoom)
    modal: false
    focus: false
    z: 10

    background: Rectangle {
        radius: Metrics.radiusM
        color: bar.kind === NoticeSnackBar.Success ? NoticeTheme.success
             : bar.kind === NoticeSnackBar.Failure ? NoticeTheme.danger : NoticeTheme.snackNeutral
    }

    contentItem: Row {
        spacing: Metrics.spaceL
        BusyIndicator {
            visible: bar.busy
            running: visible
            width: visible ? 20 : 0
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            Material.accent: "white"
        }
        Label {
            objectName: "noticeSnackBarMessage"
            width: bar.availableWidth - (bar.busy ? 32 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: bar.message
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Metrics.fontM
            wrapMode: Text.Wrap
        }
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    Timer {
        id: timer
        interval: bar.durationMs
        onTriggered: bar.close()
    }
}
