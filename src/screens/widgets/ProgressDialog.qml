import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// A file being fetched behind a spinner, its title and the file's name on up to two lines.
// Neither a tap outside nor the back action closes it; Cancel gives the fetch up.
Dialog {
    id: dialog

    property string heading
    property string fileName
    property int maxWidth: 340
    property int titleSize: dialog.font.pixelSize
    property color titleColor: dialog.Material.foreground
    property color nameColor: dialog.Material.foreground
    // The names a test finds the file name and the Cancel button by.
    property string nameObjectName: "progressName"
    property string cancelObjectName: "progressCancel"

    signal cancelRequested()

    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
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
        Button {
            objectName: dialog.cancelObjectName
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: "Cancel"
            onClicked: dialog.cancelRequested()
        }
    }
}
