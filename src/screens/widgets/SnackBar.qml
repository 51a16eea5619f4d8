import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// Short screen messages: at the foot of the window, one after another, green for a success,
// light red otherwise, or a colour of the caller's, with an icon or a spinner before the text
// when asked. A bar that does not queue puts a new message in place of the one on view; one
// `atTop` lies along the top edge of the window instead.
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
    // A white spinner before the message on view, for a progress line.
    property bool busy: false

    // Whether a new message waits for the one on view to go, or takes its place.
    property bool queued: true
    // Along the top edge over the window's width, rather than centred at the foot.
    property bool atTop: false
    // The gap to the window's edges, and the widest the bar grows at the foot.
    property int edge: 16
    property int maxWidth: 560
    property int radius: Metrics.radiusM
    property int iconSize: 18

    function show(text: string, isSuccess: bool, duration: int): void {
        post({ text: text, success: isSuccess, duration: duration > 0 ? duration : 4000, tint: "transparent",
               icon: "", busy: false })
    }

    // A message on a colour of its own; a duration of 0 stands for the usual 4 seconds.
    function showTinted(text: string, colour: color, duration: int): void {
        showTintedWithIcon(text, colour, duration, "")
    }

    // The same with an icon before the text.
    function showTintedWithIcon(text: string, colour: color, duration: int, icon: string): void {
        post({ text: text, success: false, duration: duration > 0 ? duration : 4000, tint: colour, icon: icon,
               busy: false })
    }

    // A progress line with a spinner, for at most `duration`; its owner closes it early.
    function showProgress(text: string, colour: color, duration: int): void {
        post({ text: text, success: false, duration: duration, tint: colour, icon: "", busy: true })
    }

    // Closes the progress line, and only that.
    function hideProgress(): void {
        if (busy)
            close()
    }

    function post(item: var): void {
        if (!queued && visible) {
            present(item)
            return
        }
        queue.push(item)
        if (!visible)
            next()
    }

    function next(): void {
        if (queue.length === 0)
            return
        present(queue.shift())
    }

    function present(item: var): void {
        message = item.text
        success = item.success
        tint = item.tint
        iconName = item.icon
        busy = item.busy
        durationMs = item.duration
        open()
        showTimer.restart()
    }

    parent: Overlay.overlay
    x: parent ? (atTop ? edge : (parent.width - width) / 2) : 16
    width: parent ? (atTop ? parent.width - 2 * edge : Math.min(parent.width - 2 * edge, maxWidth)) : 300
    y: parent ? (atTop ? edge : parent.height - height - edge) : 0
    padding: Metrics.spaceLx
    closePolicy: Popup.NoAutoClose
    // The window's banners rest above the room this bar takes at the foot while it shows.
    readonly property real footRoom: visible && !atTop ? height + edge : 0
    onFootRoomChanged: Banners.reserveFoot(bar, footRoom)
    modal: false
    focus: false

    background: Rectangle {
        radius: bar.radius
        color: bar.tint.a > 0 ? bar.tint : (bar.success ? AppColors.snackSuccess : AppColors.snackFailure)
    }

    // The width of the icon or spinner before the text (0 for none), and the gap after it.
    readonly property real leadWidth: busy ? 20 : (iconName !== "" ? iconSize : 0)
    readonly property int leadGap: busy ? Metrics.spaceL : Metrics.spaceMl

    contentItem: Row {
        spacing: bar.leadGap
        AppIcon {
            objectName: bar.objectName + "Icon"
            visible: bar.iconName !== "" && !bar.busy
            anchors.verticalCenter: parent.verticalCenter
            width: bar.iconSize
            height: bar.iconSize
            name: bar.iconName
            color: "white"
        }
        BusyIndicator {
            visible: bar.busy
            running: visible
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            Material.accent: "white"
        }
        Label {
            objectName: bar.objectName + "Message"
            width: parent.width - (bar.leadWidth > 0 ? bar.leadWidth + bar.leadGap : 0)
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
