import QtQuick
import QtQuick.Window
import Ovik

// The product's logo picture, fitted inside the given box with rounded corners.
// `failed` tells the screen to show its stand-in symbol.
Item {
    id: logo

    // A bundled picture (qrc:/qt/qml/Ovik/assets/...), whose corners come rounded from the
    // decoder: no mask or layer to draw each frame.
    property url source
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
        source: AssetImages.rounded(logo.source, logo.radiusRatio)
        fillMode: Image.PreserveAspectFit
        // Decoded at the size it is shown (in steps, so a resize does not decode it
        // again at every pixel), not at the file's size; so close to its shown size it needs
        // no mipmaps, whose making cost the first frame of a screen some 30 ms.
        sourceSize.width: Math.max(64, Math.ceil(logo.width * Screen.devicePixelRatio / 64) * 64)
        sourceSize.height: Math.max(64, Math.ceil(logo.height * Screen.devicePixelRatio / 64) * 64)
        smooth: true
    }
}
