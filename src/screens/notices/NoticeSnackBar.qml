import QtQuick
import Ovik

// The notice screens' snack bar: a new message takes the place of the one on view.
SnackBar {
    objectName: "noticeSnackBar"
    queued: false
    maxWidth: 600
    z: 10
}
