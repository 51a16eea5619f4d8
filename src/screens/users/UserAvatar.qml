import QtQuick
import QtQuick.Controls
import Ovik

// A user's 48 x 48 round photo, or the initials of the name when there is no photo.
AvatarCircle {
    id: avatar

    required property string imageUrl
    required property string initials

    objectName: "userAvatar"
    size: 48
    source: avatar.imageUrl

    Label {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        visible: avatar.imageUrl === ""
        text: avatar.initials
        font.pixelSize: Metrics.fontLx
        font.bold: true
        color: UMTheme.accent
    }
}
