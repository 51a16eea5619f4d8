import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// What a folder page shows instead of its content when its folder id is not a number, with
// the way back.
ColumnLayout {
    id: notice

    required property Item page
    property string title
    property string text

    objectName: "invalidFolder"
    width: Math.min(parent.width - 48, 380)
    spacing: Metrics.spaceL

    BrowsingIcon {
        Layout.alignment: Qt.AlignHCenter
        width: 56
        height: 56
        name: "info"
        color: BrowsingTheme.failure
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: notice.title
        font.pixelSize: Metrics.fontXxl
        font.bold: true
        color: FolderTheme.textPrimary
    }
    Label {
        objectName: "invalidFolderText"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: notice.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: FolderTheme.textSecondary
    }
    Button {
        objectName: "goBackButton"
        Layout.alignment: Qt.AlignHCenter
        text: "Go Back"
        highlighted: true
        onClicked: Navigation.pop(notice.page)
    }
}
