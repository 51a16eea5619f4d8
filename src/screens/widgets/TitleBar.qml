import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// A page's coloured tool bar: a back button that pops `page`, the title, and whatever the
// page adds after them (a refresh button, the time left). The page colours the bar with
// Material.background and Material.foreground; the back icon and the title take the
// foreground unless `textColor` says otherwise. The title takes the row's free width, so
// what follows sits at the far end.
ToolBar {
    id: bar

    required property Item page
    property string title
    property string titleName
    property color textColor: bar.Material.foreground
    property alias titleFont: titleLabel.font
    property alias titleLabel: titleLabel
    property alias iconSize: backButton.iconSize
    default property alias trailing: row.data

    RowLayout {
        id: row
        anchors.fill: parent
        IconButton {
            id: backButton
            objectName: "backButton"
            Accessible.name: "Back"
            iconName: "back"
            iconColor: bar.textColor
            onClicked: Navigation.pop(bar.page)
        }
        Label {
            id: titleLabel
            objectName: bar.titleName
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
            color: bar.textColor
        }
    }
}
