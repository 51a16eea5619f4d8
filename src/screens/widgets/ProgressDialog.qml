import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// A file being fetched behind a spinner, its title and the file's name on up to two lines.
// Neither a tap outside nor the back action closes it; Cancel gives the fetch up, and so does
// Escape. A detail line (bytes received) and a bar (fraction 0 to 1) show how far it has come,
// when they are known.
Dialog {
    id: dialog

    property string heading
    property string fileName
    property string detail
    // Below 0: the bar is not shown.
    property real fraction: -1
    property int maxWidth: 340
    property int titleSize: dialog.font.pixelSize
    property color titleColor: dialog.Material.foreground
    property color nameColor: dialog.Material.foreground
    // The names a test finds the file name and the Cancel button by.
    property string nameObjectName: "progressName"
    property string cancelObjectName: "progressCancel"
    property string detailObjectName: "progressDetail"

    signal cancelRequested()

    anchors.centerIn: parent
    modal: true
    focus: true
    // Escape rejects the dialog, which is its Cancel; whoever shows it closes it when the
    // fetch has ended.
    closePolicy: Popup.CloseOnEscape
    onRejected: dialog.cancelRequested()
    width: Math.min(parent ? parent.width - 48 : 320, maxWidth)

    contentItem: ColumnLayout {
        spacing: Metrics.spaceL
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: dialog.visible
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: dialog.heading
            font.bold: true
            font.pixelSize: dialog.titleSize
            color: dialog.titleColor
        }
        Label {
            objectName: dialog.nameObjectName
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: dialog.fileName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: dialog.nameColor
        }
        ProgressBar {
            Layout.fillWidth: true
            visible: dialog.fraction >= 0
            value: dialog.fraction
        }
        Label {
            objectName: dialog.detailObjectName
            Layout.alignment: Qt.AlignHCenter
            visible: dialog.detail.length > 0
            text: dialog.detail
            textFormat: Text.PlainText
            color: dialog.nameColor
        }
        Button {
            objectName: dialog.cancelObjectName
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: "Cancel"
            onClicked: dialog.cancelRequested()
        }
    }
}
