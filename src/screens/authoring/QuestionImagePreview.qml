import QtQuick
import QtQuick.Controls
import Ovik

// A stored picture's thumbnail; a tap, Return or Space opens it full screen, zoomable (0.8
// to 2.5 times) and movable. Pictures of the question screens load without the session.
CardButton {
    id: preview

    property string url
    property bool compact: false

    implicitWidth: compact ? 100 : 400
    implicitHeight: compact ? 70 : 140
    focusRadius: Metrics.radiusL
    text: "Open picture"
    onActivated: viewer.open()

    Rectangle {
        anchors.fill: parent
        radius: Metrics.radiusL
        color: AuthoringTheme.fieldFill
        clip: true

        Image {
            id: thumbnail
            objectName: "thumbnailImage"
            anchors.fill: parent
            source: width > 0 ? preview.url : ""
            // Decoded at the thumbnail's size.
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: status === Image.Ready
        }
        Label {
            objectName: "imageUnavailable"
            anchors.centerIn: parent
            visible: thumbnail.status === Image.Error
            text: "Image unavailable"
            font.pixelSize: Metrics.fontXs
            color: AuthoringTheme.textMuted
        }
        Rectangle {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Metrics.spaceS
            width: 22
            height: 22
            radius: Metrics.radiusS
            color: Qt.rgba(0, 0, 0, 0.45)
            AppIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "expand"
                color: "white"
            }
        }
    }

    QuestionModal {
        id: viewer
        objectName: "imageViewer"
        shade: Qt.rgba(0, 0, 0, 0.87)

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            contentWidth: Math.max(width, full.width * full.scale)
            contentHeight: Math.max(height, full.height * full.scale)
            clip: true
            // A tap anywhere closes the view, as the close button does.
            TapHandler {
                onTapped: viewer.close()
            }
            PinchHandler {
                target: full
                minimumScale: 0.8
                maximumScale: 2.5
            }
            WheelHandler {
                onWheel: event => {
                    const factor = event.angleDelta.y > 0 ? 1.1 : 1 / 1.1
                    full.scale = Math.max(0.8, Math.min(2.5, full.scale * factor))
                }
            }

            Image {
                id: full
                objectName: "fullImage"
                width: flick.width
                height: flick.height
                x: (flick.contentWidth - width) / 2
                y: (flick.contentHeight - height) / 2
                transformOrigin: Item.Center
                source: viewer.visible ? preview.url : ""
                // Decoded at most at the largest zoom of the window's size, never the whole original.
                sourceSize.width: Math.ceil(flick.width * Screen.devicePixelRatio * 2.5)
                sourceSize.height: Math.ceil(flick.height * Screen.devicePixelRatio * 2.5)
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Label {
                anchors.centerIn: parent
                visible: full.status === Image.Error
                text: "Image unavailable"
                color: "white"
            }
        }

        AbstractButton {
            objectName: "closeViewer"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: Metrics.spaceXxl
            width: 32
            height: 32
            Accessible.name: "Close"
            onClicked: viewer.close()
            background: Rectangle {
                radius: Metrics.radiusXl
                color: Qt.rgba(0, 0, 0, 0.54)
            }
            contentItem: Item {
                AppIcon {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "close"
                    color: "white"
                }
            }
        }
    }
}
