import QtQuick
import QtQuick.Controls
import Ovik

// Short screen messages at the foot of the window, one after another: green for a
// success, light red otherwise, or a colour of the caller's.
Popup {
    id: bar
    objectName: "snackBar"

    property var queue: []
    property string message
    property bool success: false
    property int durationMs: 2000
    // A caller's own colour for the message on view; transparent when it has none.
    property color tint: "transparent"
    // The AppIcon drawn in white before the message on view; none when empty.
    property string iconName

    function show(text: string, isSuccess: bool, duration: int): void {
        queue.push({ text: text, success: isSuccess, duration: duration > 0 ? duration : 4000, tint: "transparent", icon: "" })
        if (!visible)
            next()
    }

    // A message on a colour of its own; a duration of 0 stands for the usual 4 seconds.
    function showTinted(text: string, colour: color, duration: int): void {
        showTintedWithIcon(text, colour, duration, "")
    }

    // The same with an icon before the text.
    function showTintedWithIcon(text: string, colour: color, duration: int, icon: string): void {
        queue.push({ text: text, success: false, duration: duration > 0 ? duration : 4000, tint: colour, icon: icon })
        if (!visible)
            next()
    }

    function next(): void {
        if (queue.length === 0)
            return
        const item = queue.shift()
        message = item.text
        success = item.success
        tint = item.tint
        iconName = item.icon
        durationMs = item.duration
        open()
        showTimer.restart()
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 16
    width: parent ? Math.min(parent.width - 32, 560) : 300
    y: parent ? parent.height - height - 16 : 0
    padding: Metrics.spaceLx
    closePolicy: Popup.NoAutoClose
    // The window's banners rest above the room this bar takes at the foot while it shows.
    readonly property real footRoom: visible ? height + 16 : 0
    onFootRoomChanged: Banners.reserveFoot(bar, footRoom)
    modal: false
    focus: false

    background: Rectangle {
        radius: Metrics.radiusM
        color: bar.tint.a > 0 ? bar.tint : (bar.success ? AppColors.snackSuccess : AppColors.snackFailure)
    }

    contentItem: Row {
        spacing: Metrics.spaceMl
        AppIcon {
            objectName: "snackBarIcon"
            visible: bar.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: bar.iconName
            color: "white"
        }
        Label {
            objectName: "snackBarMessage"
            width: parent.width - (bar.iconName !== "" ? 28 : 0)
            text: bar.message
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Metrics.fontM
            wrapMode: Text.Wrap
        }
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    // However the bar was closed, its message is over: the next one follows at once.
    onClosed: {
        showTimer.stop()
        next()
    }

    Timer {
        id: showTimer
        interval: bar.durationMs
        onTriggered: bar.close()
    }
}
