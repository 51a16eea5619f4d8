import QtQuick
import QtQuick.Controls
import Ovik

// A download that is still running after a moment: its file, how far it has come and Cancel.
// Shown over the whole window for every area's downloads; the flow decides when.
ProgressDialog {
    id: dialog

    required property DownloadFlow flow

    objectName: "downloadProgress"
    parent: Overlay.overlay
    visible: dialog.flow.progressShown
    heading: "Downloading…"
    fileName: dialog.flow.name
    detail: dialog.flow.progressText
    fraction: dialog.flow.fraction
    nameObjectName: "downloadProgressName"
    cancelObjectName: "downloadProgressCancel"
    detailObjectName: "downloadProgressDetail"
    onCancelRequested: dialog.flow.cancel()
}
