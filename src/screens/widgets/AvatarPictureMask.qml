import QtQuick
import Qt5Compat.GraphicalEffects

// A picture cropped to a circle, for AvatarCircle.
Item {
    id: root

    property Item picture

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: width / 2
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: root.picture
        maskSource: mask
    }
}
