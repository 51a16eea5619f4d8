pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ovik

// The first screen: the logo while the stored session is checked.
Page {
    id: page
    objectName: "FlashScreen"

    FlashScreenController {
        id: controller
    }

    // 300 high; the width follows the picture's proportions.
    LogoImage {
        anchors.centerIn: parent
        height: 300
        width: 300 * aspect
        source: "qrc:/qt/qml/Ovik/assets/ovik.jpg"
    }

    Component.onCompleted: controller.start(page)
}
