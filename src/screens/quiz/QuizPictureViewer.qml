pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// A question's picture over the whole window, zoomed by the wheel or a pinch and panned
// by dragging. Nothing beneath takes a press or a key while it shows; Escape closes it and
// the focus goes back to the picture that opened it.
Popup {
    id: zoom
    objectName: "pictureZoom"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    enter: null
    exit: null
    background: Rectangle { color: QuizTheme.surface }
    property real factor: 1

    function show(source: url): void {
        zoomed.source = source
        factor = 1
        open()
    }

    // The picture is let go with the viewer, not kept decoded behind the page.
    onClosed: zoomed.source = ""

    Flickable {
        id: zoomFlick
        anchors.fill: parent
        clip: true
        contentWidth: Math.max(width, width * zoom.factor)
        contentHeight: Math.max(height, height * zoom.factor)
        Image {
            id: zoomed
            width: zoomFlick.contentWidth
            height: zoomFlick.contentHeight
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        PinchHandler {
            target: null
            onActiveScaleChanged: zoom.factor = Math.max(1, Math.min(5, activeScale))
        }
    }
    WheelHandler {
        target: null
        onWheel: event => zoom.factor = Math.max(1, Math.min(5, zoom.factor * (event.angleDelta.y > 0 ? 1.2 : 1 / 1.2)))
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: zoomed.status === Image.Loading
        running: visible
    }
    AppIcon {
        anchors.centerIn: parent
        visible: zoomed.status === Image.Error
        width: 64
        height: 64
        name: "imageOff"
        color: QuizTheme.textMuted
    }
    IconButton {
        objectName: "closeZoomButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Metrics.spaceM
        onClicked: zoom.close()
        iconName: "close"
        iconColor: QuizTheme.onLight
        iconSize: 24
    }
}
