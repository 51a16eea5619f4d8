import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects

// The product's logo picture, fitted inside the given box with rounded corners.
// `failed` tells the screen to show its stand-in symbol.
Item {
    id: logo

    property alias source: picture.source
    property real radiusRatio: 0.08
    readonly property bool failed: picture.status === Image.Error
    readonly property real aspect: picture.implicitHeight > 0 ? picture.implicitWidth / picture.implicitHeight : 4 / 3
    readonly property real paintedWidth: Math.min(width, height * aspect)
    readonly property real paintedHeight: paintedWidth / aspect

    Image {
        id: picture
        anchors.centerIn: parent
        width: logo.paintedWidth
        height: logo.paintedHeight
        fillMode: Image.PreserveAspectFit
        // Decoded at the size it is shown (in steps, so a resize does not decode it
        // again at every pixel), not at the file's size.
        sourceSize.width: Math.max(64, Math.ceil(logo.width * Screen.devicePixelRatio / 64) * 64)
        sourceSize.height: Math.max(64, Math.ceil(logo.height * Screen.devicePixelRatio / 64) * 64)
        smooth: true
        mipmap: true
        visible: false
    }
    Rectangle {
        id: mask
        anchors.fill: picture
        radius: Math.min(width, height) * logo.radiusRatio
        visible: false
    }
    OpacityMask {
        anchors.fill: picture
        source: picture
        maskSource: mask
        visible: picture.status === Image.Ready
    }
}
