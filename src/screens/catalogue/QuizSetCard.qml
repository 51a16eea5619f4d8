pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// One quiz set of a folder's list: its icon, name, question count, time, passing score and
// status, and the menu to edit, delete or publish it. A click, Return or Space opens its
// questions.
CardButton {
    id: card
    objectName: "quizSetCard"

    required property var record
    required property int index

    signal edit()
    signal remove()
    signal publish()
    signal open()

    text: CatalogueText.displayName(card.record.name)
    onActivated: card.open()
    implicitHeight: Math.max(80, content.implicitHeight + 24)
    opacity: 0
    Component.onCompleted: fadeIn.start()
    NumberAnimation {
        target: card
        property: "opacity"
        id: fadeIn
        running: false
        from: 0
        to: 1
        duration: FolderTheme.cardFadeMs(card.index)
        easing.type: Easing.OutCubic
    }

    FolderCardDecoration { anchors.fill: parent }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceLx
        anchors.rightMargin: Metrics.spaceXs
        spacing: Metrics.spaceL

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
            Label {
                objectName: "quizSetName"
                Layout.fillWidth: true
                text: CatalogueText.displayName(card.record.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Metrics.fontMl
                font.bold: true
                color: FolderTheme.textPrimary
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

        ToolButton {
            id: menuButton
            // Made at the first tap: a menu for every card of a long list costs memory and
            // time while it scrolls.
            property ButtonMenu menu: null
            objectName: "quizSetMenuButton"
            Accessible.name: "Quiz set actions"
            contentItem: AppIcon { name: "moreVert"; color: FolderTheme.textSecondary; strokeWidth: 3 }
            onClicked: {
                if (!menu)
                    menu = quizSetMenu.createObject(menuButton, { parent: menuButton, button: menuButton })
                menu.openBelow()
            }
            Component {
                id: quizSetMenu
                ButtonMenu {
                    objectName: "quizSetMenu"
                    MenuItem { objectName: "editItem"; text: "Edit"; onTriggered: card.edit() }
                    MenuItem {
                        objectName: "deleteItem"
                        text: "Delete"
                        Material.foreground: FolderTheme.danger
                        onTriggered: card.remove()
                    }
                    MenuItem {
                        objectName: "publishItem"
                        text: "Publish Now"
                        Material.foreground: FolderTheme.success
                        onTriggered: card.publish()
                    }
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
