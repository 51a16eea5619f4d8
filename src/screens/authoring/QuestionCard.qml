pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// One question of the list: number, type, formatted text, file, passage, the four choices
// with the correct one marked, the correct answer, and a menu with Edit and Delete.
Item {
    id: card

    required property int index
    required property string question
    required property string questionType
    required property string questionFilePath
    required property string optionalText
    required property string correctAnswer
    required property var choiceTexts
    required property var choiceFiles
    required property wordFormattingRanges questionFormatting
    required property wordFormattingRanges optionalFormatting

    signal editRequested()
    signal deleteRequested()
    signal openFileRequested(string path)

    readonly property bool listening: questionType.toLowerCase() === "listening"

    implicitHeight: box.implicitHeight + 12

    // The soft shadow under the card: the card's shape 4 pixels lower, of which only the foot
    // shows. A card taller than three radii draws just that foot (its upper corners hidden
    // under the card), so a tall card does not blend a translucent box of its own size
    // behind itself in every frame.
    Rectangle {
        readonly property bool footOnly: box.height >= 3 * box.radius
        x: box.x
        y: footOnly ? box.y + box.height - 2 * box.radius : box.y + 4
        width: box.width
        height: footOnly ? 2 * box.radius + 4 : box.height
        radius: box.radius
        color: AuthoringTheme.shadow
    }

    Rectangle {
        id: box
        width: parent.width
        implicitHeight: content.implicitHeight
        radius: Metrics.radiusXl
        color: "white"
        border.width: 1
        border.color: AuthoringTheme.border

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Metrics.spaceLx
                spacing: Metrics.spaceMl

                Rectangle {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    radius: Metrics.radiusM
                    color: AuthoringTheme.accentPale
                    Label {
                        objectName: "questionNumber"
                        anchors.centerIn: parent
                        text: card.index + 1
                        color: AuthoringTheme.accent
                        font.weight: Font.Bold
                    }
                }
                Rectangle {
                    objectName: "typeChip"
                    visible: card.questionType !== ""
                    Layout.preferredHeight: 26
                    Layout.preferredWidth: typeRow.implicitWidth + 18
                    radius: 13
                    color: card.listening ? AuthoringTheme.listeningPale : AuthoringTheme.accentPale
                    RowLayout {
                        id: typeRow
                        anchors.centerIn: parent
                        spacing: 5
                        AppIcon {
                            objectName: card.listening ? "listeningIcon" : "readingIcon"
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                            name: card.listening ? "headphones" : "book"
                            color: AuthoringTheme.accent
                        }
                        Label {
                            objectName: "typeText"
                            text: card.questionType
                            textFormat: Text.PlainText
                            font.pixelSize: Metrics.fontS
                            font.weight: Font.DemiBold
                            color: AuthoringTheme.accent
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    id: menuButton
                    objectName: "questionMenuButton"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    contentItem: Item {
                        AppIcon {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            name: "moreVert"
                            strokeWidth: 3
                            color: AuthoringTheme.textMuted
                        }
                    }
                    Accessible.name: "More"
                    // Made at the first tap: a menu for every card of a long list costs
                    // memory and time while it scrolls.
                    property ButtonMenu menu: null
                    onClicked: {
                        if (!menu)
                            menu = questionMenu.createObject(menuButton, { parent: menuButton, button: menuButton }) as ButtonMenu
                        menu.openBelow()
                    }

                    Component {
                        id: questionMenu
                        ButtonMenu {
                            MenuEntry {
                                objectName: "editItem"
                                text: "Edit"
                                glyph: "edit"
                                tint: AuthoringTheme.accent
                                onTriggered: card.editRequested()
                            }
                            MenuEntry {
                                objectName: "deleteItem"
                                text: "Delete"
                                glyph: "delete"
                                tint: AuthoringTheme.red
                                textColor: AuthoringTheme.red
                                onTriggered: card.deleteRequested()
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: AuthoringTheme.border
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: Metrics.spaceLx
                spacing: Metrics.spaceMl

                QuestionFormattedText {
                    objectName: "questionText"
                    visible: card.question !== ""
                    Layout.fillWidth: true
                    content: card.question
                    ranges: card.questionFormatting
                    font.pixelSize: Metrics.fontMl
                    font.weight: Font.DemiBold
                }

                QuestionMediaPreview {
                    visible: card.questionFilePath !== ""
                    Layout.fillWidth: true
                    path: card.questionFilePath
                    compact: false
                    onOpenRequested: path => card.openFileRequested(path)
                }

                Rectangle {
                    objectName: "passageBox"
                    visible: card.optionalText !== ""
                    Layout.fillWidth: true
                    implicitHeight: passage.implicitHeight + 24
                    radius: Metrics.radiusL
                    color: AuthoringTheme.fieldFill
                    border.width: 1
                    border.color: AuthoringTheme.border
                    ColumnLayout {
                        id: passage
                        anchors.fill: parent
                        anchors.margins: Metrics.spaceL
                        spacing: Metrics.spaceS
                        RowLayout {
                            spacing: 5
                            AppIcon {
                                Layout.preferredWidth: 13
                                Layout.preferredHeight: 13
                                name: "notes"
                                color: AuthoringTheme.textMuted
                            }
                            Label {
                                text: "Passage"
                                font.pixelSize: Metrics.fontXs
                                font.weight: Font.DemiBold
                                color: AuthoringTheme.textMuted
                            }
                        }
                        QuestionFormattedText {
                            objectName: "passageText"
                            Layout.fillWidth: true
                            content: card.optionalText
                            ranges: card.optionalFormatting
                            font.pixelSize: Metrics.fontSm
                        }
                    }
                }

                Repeater {
                    model: 4
                    delegate: ChoiceRow {
                        required property int index
                        letter: String.fromCharCode(65 + index)
                        choiceText: card.choiceTexts[index] ?? ""
                        filePath: card.choiceFiles[index] ?? ""
                        correct: card.correctAnswer === letter
                    }
                }

                Rectangle {
                    objectName: "correctChip"
                    visible: card.correctAnswer !== ""
                    Layout.preferredHeight: 28
                    Layout.preferredWidth: correctRow.implicitWidth + 20
                    radius: Metrics.radiusLx
                    color: AuthoringTheme.greenPale
                    RowLayout {
                        id: correctRow
                        anchors.centerIn: parent
                        spacing: 5
                        AppIcon {
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                            name: "checkCircle"
                            color: AuthoringTheme.green
                        }
                        Label {
                            objectName: "correctText"
                            text: "Correct: " + card.correctAnswer
                            textFormat: Text.PlainText
                            font.pixelSize: Metrics.fontS
                            font.weight: Font.DemiBold
                            color: AuthoringTheme.green
                        }
                    }
                }
            }
        }
    }

    // An item of the card's menu: its icon, then its label.
    component MenuEntry: MenuItem {
        id: entry
        property string glyph
        property color tint
        property color textColor: AuthoringTheme.text
        height: 48
        contentItem: RowLayout {
            spacing: Metrics.spaceL
            AppIcon {
                objectName: entry.objectName + "Icon"
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                name: entry.glyph
                color: entry.tint
            }
            Label {
                Layout.fillWidth: true
                text: entry.text
                font: entry.font
                color: entry.textColor
            }
        }
    }

    // One answer choice; left out when it has neither text nor file.
    component ChoiceRow: Rectangle {
        id: row

        property string letter
        property string choiceText
        property string filePath
        property bool correct

        objectName: "choiceRow" + letter
        visible: choiceText !== "" || filePath !== ""
        Layout.fillWidth: true
        implicitHeight: visible ? rowLayout.implicitHeight + 20 : 0
        radius: Metrics.radiusL
        color: correct ? AuthoringTheme.greenPale : AuthoringTheme.fieldFill
        border.width: 1
        border.color: correct ? Metrics.tint(AuthoringTheme.green, 0.35)
                              : AuthoringTheme.border

        RowLayout {
            id: rowLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: Metrics.spaceMl
            spacing: Metrics.spaceMl

            Rectangle {
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                Layout.alignment: Qt.AlignTop
                radius: Metrics.radiusS
                color: row.correct ? Metrics.tint(AuthoringTheme.green, 0.15)
                                   : AuthoringTheme.accentPale
                Label {
                    anchors.centerIn: parent
                    text: row.letter
                    font.weight: Font.Bold
                    font.pixelSize: Metrics.fontS
                    color: row.correct ? AuthoringTheme.green : AuthoringTheme.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceS
                Label {
                    objectName: "choiceText" + row.letter
                    visible: row.choiceText !== ""
                    Layout.fillWidth: true
                    text: row.choiceText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Metrics.fontSm
                    font.weight: row.correct ? Font.DemiBold : Font.Normal
                    color: AuthoringTheme.text
                }
                QuestionMediaPreview {
                    visible: row.filePath !== ""
                    Layout.fillWidth: true
                    path: row.filePath
                    compact: true
                    onOpenRequested: path => card.openFileRequested(path)
                }
            }
            AppIcon {
                objectName: "correctMark" + row.letter
                visible: row.correct
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                name: "checkCircle"
                color: AuthoringTheme.green
            }
        }
    }
}
