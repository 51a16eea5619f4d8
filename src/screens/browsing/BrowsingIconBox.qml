import QtQuick
import QtQuick.Controls
import Ovik

// The square icon of a folder, file or quiz set: the backend's picture, or a symbol when
// there is none or it does not load.
FolderIconContainer {
    id: box

    property string source
    property string fallbackIcon: "folder"
    property real symbolSize: 28

    masked: picture.status === Image.Ready

    Image {
        id: picture
        objectName: "iconPicture"
        anchors.fill: parent
        visible: status === Image.Ready
        source: box.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // Decoded at the size it is shown (twice over for a dense screen), not at the file's.
        sourceSize.width: box.width * 2
        sourceSize.height: box.height * 2
    }

    // Made only while the picture loads: a spinner for every card costs a list's scroll.
    Loader {
        anchors.centerIn: parent
        active: picture.status === Image.Loading
        sourceComponent: BusyIndicator {
            width: 18
            height: 18
            running: true
        }
    }

    AppIcon {
        objectName: "fallbackIcon"
        anchors.centerIn: parent
        width: box.symbolSize
        height: box.symbolSize
        visible: box.source === "" || picture.status === Image.Error
        name: box.fallbackIcon
        color: FolderTheme.accent
    }
}
