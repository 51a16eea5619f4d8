pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// One image of a notice in the full-screen viewer, fitted to its page and zoomed on its own:
// pinch, wheel, double-click, or `zoomBy` and `fit` from the viewer's keys.
Item {
    id: slide
    required property var record
    required property int index
    // The zoom's bounds, and how many times the screen's size a picture is decoded at most.
    required property real minScale
    required property real maxScale
    required property real detailScale
    readonly property bool zoomed: zoom.scale > 1.01

    function zoomBy(factor: real): void {
        zoom.scale = Math.max(slide.minScale, Math.min(slide.maxScale, zoom.scale * factor))
    }
    function fit(): void {
        zoom.scale = 1
    }

    // The zoom factor sizes the picture itself, so the flickable pans over its real extent.
    QtObject {
        id: zoom
        property real scale: 1
    }

    Flickable {
        id: pan
        anchors.fill: parent
        contentWidth: Math.max(width, photo.width)
        contentHeight: Math.max(height, photo.height)
        interactive: slide.zoomed
        clip: true

        Image {
            id: photo
            objectName: "viewerImage"
            x: (pan.contentWidth - width) / 2
            y: (pan.contentHeight - height) / 2
            // Fitted inside the page (contain), then zoomed. The picture is stretched
            // over a box of its own proportions, so it is decoded within the bound
            // below and never enlarged beyond its own size in memory.
            readonly property real fit: implicitWidth > 0 && implicitHeight > 0
                                        ? Math.min(pan.width / implicitWidth, pan.height / implicitHeight) : 1
            width: implicitWidth * fit * zoom.scale
            height: implicitHeight * fit * zoom.scale
            source: slide.record.fileUrl
            sourceSize.width: Math.ceil(Screen.width * Screen.devicePixelRatio * slide.detailScale)
            sourceSize.height: Math.ceil(Screen.height * Screen.devicePixelRatio * slide.detailScale)
            asynchronous: true
            fillMode: Image.Stretch
            visible: status === Image.Ready
        }
    }

    PinchHandler {
        target: null
        property real startScale: 1
        onActiveChanged: if (active) startScale = zoom.scale
        onActiveScaleChanged: if (active) zoom.scale = Math.max(slide.minScale, Math.min(slide.maxScale, startScale * activeScale))
    }
    WheelHandler {
        acceptedModifiers: Qt.NoModifier | Qt.ControlModifier
        onWheel: event => slide.zoomBy(event.angleDelta.y > 0 ? 1.15 : 1 / 1.15)
    }
    TapHandler {
        onDoubleTapped: zoom.scale = slide.zoomed ? 1 : 2.5
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: photo.status === Image.Loading
        running: visible
        Material.accent: "white"
    }
    AppIcon {
        objectName: "viewerBrokenImage"
        anchors.centerIn: parent
        width: 64
        height: 64
        visible: photo.status === Image.Error || photo.status === Image.Null
        name: "imageOff"
        color: NoticeTheme.brokenImage
    }
}
