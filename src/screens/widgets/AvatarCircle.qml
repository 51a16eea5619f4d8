import QtQuick
import Ovik

// A round avatar: a tinted circle with a ring and, when a picture URL is given, that
// picture cropped to the circle. A picture that does not load leaves the tinted circle.
// Children (the initials) sit in the middle.
Item {
    id: avatar

    property url source
    property int size: 42
    readonly property bool showsPicture: picture.status === Image.Ready

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: UMTheme.avatarFill
    }

    Image {
        id: picture
        anchors.fill: parent
        source: avatar.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        visible: false
        sourceSize.width: avatar.size * 2
        sourceSize.height: avatar.size * 2
    }

    // The circular mask is an effect; it (and the effects module) loads only once there is
    // a picture to show, so a user without one costs nothing.
    Loader {
        anchors.fill: parent
        active: avatar.showsPicture
        source: "AvatarPictureMask.qml"
        onLoaded: item.picture = picture
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: UMTheme.avatarRingWidth
        border.color: UMTheme.avatarRing
    }
}
