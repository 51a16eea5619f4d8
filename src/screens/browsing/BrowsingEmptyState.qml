import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The centred panel of a list with nothing to show, with its Retry button.
Item {
    id: empty

    property string iconName: "folderOff"
    property string title
    property string message

    signal retry()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: Metrics.spaceL

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 88
            height: 88
            radius: 44
            color: BrowsingTheme.banner
            BrowsingIcon {
                anchors.centerIn: parent
                width: 44
                height: 44
                name: empty.iconName
                color: FolderTheme.accent
            }
        }
        Label {
            objectName: "emptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: empty.title
            textFormat: Text.PlainText
            font.pixelSize: Metrics.fontXl
            font.bold: true
            color: FolderTheme.textPrimary
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "emptyMessage"
            Layout.fillWidth: true
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            text: empty.message
            textFormat: Text.PlainText
            color: FolderTheme.textSecondary
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Retry"
            icon.source: ""
            highlighted: true
            contentItem: Row {
                spacing: Metrics.spaceM
                BrowsingIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: "refresh"
                    color: "white"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Retry"
                    color: "white"
                    font.bold: true
                }
            }
            onClicked: empty.retry()
        }
    }
}
