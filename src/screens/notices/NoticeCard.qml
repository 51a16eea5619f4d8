pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// One notice in a list: badge, title, priority dot and menu; the content's first lines;
// date, author and the number of attached files. A click anywhere (or Return on it) opens
// the notice; `activated` is the card's action.
CardButton {
    id: card

    required property var notice
    property bool canEdit: false
    property bool canDelete: false
    // Made at the first tap: a menu for every card of a long list costs memory and time
    // while it scrolls.
    property ButtonMenu menu: null

    signal editRequested()
    signal deleteRequested()

    objectName: "noticeCard"
    text: NoticeTexts.cardTitle(card.notice)
    focusRadius: Metrics.radiusXl
    implicitHeight: box.implicitHeight + 12

    NoticeCardBox {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: column.implicitHeight + 2 * Metrics.spaceXl

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: NoticeTheme.primary
            opacity: card.pressed ? 0.06 : card.hovered ? 0.03 : 0
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Metrics.spaceXl
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    Layout.alignment: Qt.AlignTop
                    radius: Metrics.radiusMl
                    color: NoticeTheme.faded(NoticeTheme.primary, 0.1)
                    AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "megaphone"; color: NoticeTheme.primary }
                }
                Label {
                    objectName: "noticeCardTitle"
                    Layout.fillWidth: true
                    Layout.leftMargin: Metrics.spaceL
                    Layout.alignment: Qt.AlignVCenter
                    text: card.text
                    textFormat: Text.PlainText
                    color: NoticeTheme.ink
                    font.pixelSize: Metrics.fontMl
                    font.bold: true
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "noticeCardPriority"
                    visible: card.notice.hasPriority
                    Layout.preferredWidth: 8
                    Layout.preferredHeight: 8
                    Layout.leftMargin: Metrics.spaceS
                    Layout.rightMargin: Metrics.spaceS
                    radius: Metrics.radiusXs
                    color: NoticeTheme.priorityColor(card.notice.priority)
                }
                IconButton {
                    id: menuButton
                    objectName: "noticeCardMenu"
                    visible: card.canEdit || card.canDelete
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    iconName: "moreVert"
                    iconColor: NoticeTheme.muted
                    iconStrokeWidth: 3
                    iconSize: 20
                    Accessible.name: "Notice actions"
                    onClicked: {
                        if (!card.menu)
                            card.menu = cardMenu.createObject(card, { button: menuButton })
                        card.menu.openBelow()
                    }
                }
            }

            Label {
                objectName: "noticeCardContent"
                visible: NoticeTexts.hasContent(card.notice)
                Layout.fillWidth: true
                Layout.topMargin: Metrics.spaceMl
                text: NoticeTexts.cardContent(card.notice)
                textFormat: Text.PlainText
                color: NoticeTheme.muted
                font.pixelSize: Metrics.fontSm
                lineHeight: 1.5
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Metrics.spaceL
                spacing: Metrics.spaceXs

                AppIcon { width: 14; height: 14; name: "calendar"; color: NoticeTheme.muted }
                Label {
                    objectName: "noticeCardDate"
                    text: NoticeTexts.cardDate(card.notice)
                    textFormat: Text.PlainText
                    color: NoticeTheme.muted
                    font.pixelSize: Metrics.fontS
                }
                AppIcon {
                    visible: card.notice.hasAuthor
                    Layout.leftMargin: Metrics.spaceMl
                    width: 14
                    height: 14
                    name: "person"
                    color: NoticeTheme.muted
                }
                Label {
                    objectName: "noticeCardAuthor"
                    visible: card.notice.hasAuthor
                    // Its own width when there is room; it gives way first when there is not.
                    Layout.minimumWidth: 0
                    text: NoticeTexts.author(card.notice)
                    textFormat: Text.PlainText
                    color: NoticeTheme.muted
                    font.pixelSize: Metrics.fontS
                    elide: Text.ElideRight
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "noticeCardFiles"
                    visible: card.notice.attachmentCount > 0
                    radius: Metrics.radiusXxl
                    color: NoticeTheme.chipFill
                    implicitWidth: chipRow.implicitWidth + 16
                    implicitHeight: chipRow.implicitHeight + 8
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: Metrics.spaceXs
                        AppIcon { width: 12; height: 12; name: "attach"; color: NoticeTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                        Label {
                            objectName: "noticeCardFilesText"
                            text: NoticeTexts.fileCount(card.notice.attachmentCount)
                            color: NoticeTheme.primary
                            font.pixelSize: Metrics.fontXs
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }

    Component {
        id: cardMenu
        ButtonMenu {
            objectName: "noticeCardMenuPopup"
            background: Rectangle { implicitWidth: 160; radius: Metrics.radiusL; color: "white"; border.color: NoticeTheme.border }

            MenuItem {
                objectName: "noticeMenuEdit"
                visible: card.canEdit
                height: visible ? implicitHeight : 0
                text: "Edit"
                contentItem: Row {
                    spacing: Metrics.spaceMl
                    AppIcon { width: 18; height: 18; name: "edit"; color: NoticeTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: "Edit"; color: NoticeTheme.ink; anchors.verticalCenter: parent.verticalCenter }
                }
                onTriggered: card.editRequested()
            }
            MenuItem {
                objectName: "noticeMenuDelete"
                visible: card.canDelete
                height: visible ? implicitHeight : 0
                text: "Delete"
                contentItem: Row {
                    spacing: Metrics.spaceMl
                    AppIcon { width: 18; height: 18; name: "delete"; color: NoticeTheme.danger; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: "Delete"; color: NoticeTheme.danger; anchors.verticalCenter: parent.verticalCenter }
                }
                onTriggered: card.deleteRequested()
            }
        }
    }
}
