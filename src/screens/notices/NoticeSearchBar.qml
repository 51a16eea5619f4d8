import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ovik

// The search field above the notice lists. It reports the whole text after every edit,
// and "" when its clear button empties it.
Item {
    id: bar

    property alias text: field.text
    signal changed(string text)

    implicitHeight: field.implicitHeight + 16

    TextField {
        id: field
        objectName: "noticeSearchField"
        maximumLength: SearchTerm.MaxChars
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceXxl
        anchors.rightMargin: Metrics.spaceXxl
        anchors.topMargin: Metrics.spaceL
        anchors.bottomMargin: Metrics.spaceXs
        leftPadding: 42
        rightPadding: clearButton.visible ? 42 : 14
        topPadding: Metrics.spaceL
        bottomPadding: Metrics.spaceL
        placeholderText: "Search notices…"
        placeholderTextColor: NoticeTheme.muted
        color: NoticeTheme.ink
        font.pixelSize: Metrics.fontM
        selectByMouse: true
        onTextEdited: bar.changed(text)

        background: Rectangle {
            radius: Metrics.radiusLx
            color: "white"
            border.width: field.activeFocus ? 1.5 : 1
            border.color: field.activeFocus ? NoticeTheme.primary : NoticeTheme.fieldOutline
        }

        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: Metrics.spaceLx
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: "search"
            color: NoticeTheme.muted
        }

        IconButton {
            id: clearButton
            objectName: "noticeSearchClear"
            visible: field.text.length > 0
            anchors.right: parent.right
            anchors.rightMargin: Metrics.spaceXs
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconColor: NoticeTheme.muted
            iconSize: 16
            Accessible.name: "Clear search"
            onClicked: {
                field.clear()
                bar.changed("")
            }
        }
    }
}
