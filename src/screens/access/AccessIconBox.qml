pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Ovik

// The icon of a folder, file or quiz set on the access-type screens: Base64 data shown from
// memory, or the backend picture loaded with the session; the kind's icon when there is
// none or it fails, a small spinner while it loads.
Item {
    id: box

    property string iconPath
    property string fallbackIcon: "folder"
    property color tint: UMTheme.accent
    // The folder style: the catalogue's pale blue icon box; otherwise a box tinted by the kind.
    property bool folderStyle: false
    readonly property string source: AccessTypes.sessionIconSource(box.iconPath)

    Rectangle {
        anchors.fill: parent
        visible: !box.folderStyle
        radius: 11
        color: Metrics.tint(box.tint, 0.1)
        border.width: 1
        border.color: Metrics.tint(box.tint, 0.25)
    }
    FolderIconContainer {
        anchors.fill: parent
        visible: box.folderStyle
        // Only the box: the picture is rounded by its own mask below.
        masked: false
    }

    Image {
        id: picture
        objectName: "iconImage"
        anchors.fill: parent
        source: box.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: false
        sourceSize.width: box.width * 2
        sourceSize.height: box.height * 2
    }
    Rectangle { id: mask; anchors.fill: parent; radius: box.folderStyle ? 14 : 11; visible: false }
    OpacityMask {
        anchors.fill: parent
        source: picture
        maskSource: mask
        visible: picture.status === Image.Ready
    }
    BusyIndicator {
        anchors.centerIn: parent
        width: 18
        height: 18
        visible: picture.status === Image.Loading
        running: visible
    }
    AppIcon {
        objectName: "fallbackIcon"
        anchors.centerIn: parent
        width: box.folderStyle ? 26 : 20
        height: width
        name: box.fallbackIcon
        color: box.tint
        visible: picture.status === Image.Null || picture.status === Image.Error
    }
}
