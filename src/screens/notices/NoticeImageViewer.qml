pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// A notice's images full-screen on black, over the page that opened it: swipe (or the arrow
// keys) between them, pinch, wheel, double-click or + and - (0 for the fit) to zoom between
// half and five times;
// "n / count" in the bar and a dot per image at the foot. Nothing beneath reacts while it is
// open; Escape or Back closes it.
Popup {
    id: viewer
    objectName: "NoticeImageViewer"

    required property var notice
    property int current: 0

    readonly property real minScale: 0.5
    readonly property real maxScale: 5.0
    // A picture is decoded at most this many times the screen's size: zooming in further
    // enlarges that copy rather than decoding the whole original.
    readonly property real detailScale: 2.0

    // Shows the image at `index` of the notice's images.
    function openAt(index: int): void {
        viewer.current = index
        viewer.open()
        pages.currentIndex = index
        pages.positionViewAtIndex(index, ListView.Beginning)
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "black" }

    NoticeDetailState {
        id: state
        notice: viewer.notice
    }

    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onLeftPressed: pages.decrementCurrentIndex()
        Keys.onRightPressed: pages.incrementCurrentIndex()
        // The shown slide's zoom from the keyboard.
        Keys.onPressed: event => {
            const slide = pages.currentItem as NoticeImageSlide
            if (!slide)
                return
            if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal)
                slide.zoomBy(1.25)
            else if (event.key === Qt.Key_Minus)
                slide.zoomBy(0.8)
            else if (event.key === Qt.Key_0)
                slide.fit()
            else
                return
            event.accepted = true
        }

        ToolBar {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            z: 1
            Material.background: "black"
            Material.foreground: "white"
            RowLayout {
                anchors.fill: parent
                IconButton {
                    objectName: "viewerBackButton"
                    Accessible.name: "Back"
                    iconName: "back"
                    iconColor: "white"
                    onClicked: viewer.close()
                }
                Label {
                    objectName: "viewerTitle"
                    Layout.fillWidth: true
                    // Read again once the notice's images are known.
                    text: state.imageCount > 0 ? state.viewerTitle(viewer.current) : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: Metrics.fontXl
                }
                IconButton {
                    objectName: "openInBrowserButton"
                    iconName: "openInNew"
                    iconColor: "white"
                    Accessible.name: "Open in browser"
                    ToolTip.visible: hovered
                    ToolTip.text: "Open in browser"
                    onClicked: state.openInBrowser(state.imageAt(viewer.current).fileUrl)
                }
            }
        }

        ListView {
            id: pages
            objectName: "viewerPages"
            anchors.fill: parent
            anchors.topMargin: bar.height
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 250
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Nothing is decoded before the viewer is opened.
            model: viewer.visible ? state.images : null
            onCurrentIndexChanged: viewer.current = currentIndex
            // While an image is zoomed its own pan takes the drags.
            interactive: currentItem ? !(currentItem as NoticeImageSlide).zoomed : true

            delegate: NoticeImageSlide {
                width: pages.width
                height: pages.height
                minScale: viewer.minScale
                maxScale: viewer.maxScale
                detailScale: viewer.detailScale
            }
        }

        Row {
            objectName: "viewerDots"
            visible: state.imageCount > 1
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Metrics.spaceHuge
            spacing: Metrics.spaceS
            Repeater {
                model: state.imageCount
                delegate: Rectangle {
                    required property int index
                    objectName: "viewerDot"
                    height: 6
                    width: index === viewer.current ? 20 : 6
                    radius: 3
                    color: index === viewer.current ? "white" : Qt.rgba(1, 1, 1, 0.3)
                    Behavior on width { NumberAnimation { duration: 250 } }
                    Behavior on color { ColorAnimation { duration: 250 } }
                }
            }
        }
    }
}
