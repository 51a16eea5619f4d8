import QtQuick
import QtQuick.Controls
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4's Loader cannot create a bound component, and the
// spinner here is made by one.

// The icon of a file card: the file's picture once it has loaded, a spinner while it loads,
// the symbol of its kind on a tint of the kind's colour while there is none.
Item {
    id: box

    // A fileModel and its kind (CatalogueText.fileKind): its symbol and colour.
    required property var record
    required property var kind

    implicitWidth: 48
    implicitHeight: 48
    Rectangle {
        anchors.fill: parent
        radius: Metrics.radiusL
        color: Metrics.tint(box.kind.color, 0.12)
        visible: picture.status !== Image.Ready
    }
    FolderIconContainer {
        anchors.fill: parent
        radius: Metrics.radiusL
        opacity: picture.status === Image.Ready ? 1 : 0
        masked: picture.status === Image.Ready
        Image {
            id: picture
            anchors.fill: parent
            source: CatalogueText.sessionFileIcon(box.record)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 96
            sourceSize.height: 96
        }
    }
    // Made only while the picture loads: a spinner for every card costs the scroll.
    Loader {
        anchors.centerIn: parent
        active: picture.status === Image.Loading
        sourceComponent: BusyIndicator {
            objectName: "iconSpinner"
            width: 20
            height: 20
            running: true
        }
    }
    AppIcon {
        objectName: "kindIcon"
        anchors.centerIn: parent
        width: 24
        height: 24
        name: box.kind.icon
        color: box.kind.color
        visible: picture.status === Image.Null || picture.status === Image.Error
    }
}
