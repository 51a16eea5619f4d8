import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// What a notice list shows without notices: a megaphone badge, a line and a hint, and
// optionally one action.
Item {
    id: empty

    property string hint
    property string actionText
    signal actionTriggered()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: Metrics.spaceMl

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 88
            height: 88
            radius: 44
            color: NoticeTheme.faded(NoticeTheme.primary, 0.1)
            AppIcon { anchors.centerIn: parent; width: 40; height: 40; name: "megaphone"; color: NoticeTheme.primary }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Metrics.spaceS
            text: "No notices yet"
            color: NoticeTheme.ink
            font.pixelSize: Metrics.fontXl
            font.bold: true
        }
        Label {
            objectName: "noticeEmptyHint"
            Layout.fillWidth: true
            text: empty.hint
            color: NoticeTheme.muted
            font.pixelSize: Metrics.fontM
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "createNoticeButton"
            visible: empty.actionText.length > 0
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Metrics.spaceM
            text: empty.actionText
            highlighted: true
            Material.accent: NoticeTheme.primary
            contentItem: Row {
                spacing: Metrics.spaceM
                AppIcon { width: 18; height: 18; name: "add"; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Label { text: empty.actionText; color: "white"; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
            }
            onClicked: empty.actionTriggered()
        }
    }
}
