pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// One quiz set of a folder's list: its icon, name, question count, time, passing score and
// status, and the menu to edit, delete or publish it. A click, Return or Space opens its
// questions.
CatalogueCard {
    id: card
    objectName: "quizSetCard"

    required property var record

    signal edit()
    signal remove()
    signal publish()
    signal open()

    text: CatalogueText.displayName(card.record.name)
    onActivated: card.open()
    implicitHeight: Math.max(80, card.rowHeight + 24)
    menuButtonName: "quizSetMenuButton"
    menuButtonLabel: "Quiz set actions"
    actions: Component {
        ButtonMenu {
            objectName: "quizSetMenu"
            MenuItem { objectName: "editItem"; text: "Edit"; onTriggered: card.edit() }
            DeleteMenuItem { onTriggered: card.remove() }
            MenuItem {
                objectName: "publishItem"
                text: "Publish Now"
                Material.foreground: FolderTheme.success
                onTriggered: card.publish()
            }
        }
    }

    FolderIconContainer {
        implicitWidth: 52
        implicitHeight: 52
        masked: picture.status === Image.Ready
        Image {
            id: picture
            anchors.fill: parent
            source: CatalogueText.plainIcon(card.record.icon_path)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 104
            sourceSize.height: 104
        }
        AppIcon {
            objectName: "defaultQuizIcon"
            anchors.centerIn: parent
            width: 26
            height: 26
            name: "quiz"
            color: FolderTheme.accent
            visible: picture.status !== Image.Ready
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: Metrics.spaceL
        Layout.bottomMargin: Metrics.spaceL
        spacing: Metrics.spaceS
        CatalogueCardTitle {
            objectName: "quizSetName"
            text: CatalogueText.displayName(card.record.name)
        }
        Flow {
            Layout.fillWidth: true
            spacing: Metrics.spaceM
            InfoChip { objectName: "questionChip"; icon: "question"; text: CatalogueText.questionCount(card.record.question_count) }
            InfoChip {
                objectName: "durationChip"
                icon: "timer"
                text: CatalogueText.durationChip(card.record.duration_minutes)
                visible: text !== ""
            }
            InfoChip {
                objectName: "passingChip"
                icon: "check"
                text: CatalogueText.passingChip(card.record.passing_score)
                visible: text !== ""
            }
            Rectangle {
                readonly property color tone: CatalogueText.statusColor(card.record.status)
                radius: Metrics.radiusS
                color: Metrics.tint(tone, 0.14)
                implicitWidth: badge.implicitWidth + 12
                implicitHeight: 22
                Label {
                    id: badge
                    objectName: "publishedBadge"
                    anchors.centerIn: parent
                    text: CatalogueText.statusLabel(card.record.status)
                    textFormat: Text.PlainText
                    font.pixelSize: Metrics.fontXs
                    font.bold: true
                    color: parent.tone
                }
            }
        }
    }

    component InfoChip: Rectangle {
        id: chip
        property string icon
        property string text
        radius: Metrics.radiusS
        color: FolderTheme.pageBackground
        implicitWidth: chipRow.implicitWidth + 12
        implicitHeight: 22
        RowLayout {
            id: chipRow
            anchors.centerIn: parent
            spacing: Metrics.spaceXs
            AppIcon { name: chip.icon; color: FolderTheme.textSecondary; implicitWidth: 13; implicitHeight: 13; strokeWidth: 1.8 }
            Label {
                text: chip.text
                font.pixelSize: Metrics.fontXs
                color: FolderTheme.textSecondary
            }
        }
    }
}
