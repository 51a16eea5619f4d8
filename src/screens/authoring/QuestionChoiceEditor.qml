import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// One answer choice in the editor: letter, text field, attach buttons and the attached file.
Rectangle {
    id: editor

    required property int index
    // The choice's state as the view model gives it (text, hasText, hasFile, mimeType,
    // fileName, existingPath).
    property var choice: ({})
    property alias text: field.text

    signal textEdited(string text)
    signal pickImage()
    signal pickAudio()
    signal pickVideo()
    signal removeFile()

    readonly property string letter: String.fromCharCode(65 + index)

    objectName: "choiceEditor" + letter
    implicitHeight: column.implicitHeight + 24
    radius: Metrics.radiusL
    color: "white"
    border.width: 1
    border.color: AuthoringTheme.border

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Metrics.spaceL
        spacing: Metrics.spaceM

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceM
            Rectangle {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                radius: Metrics.radiusS
                color: AuthoringTheme.accentPale
                Label {
                    objectName: "choiceLetter"
                    anchors.centerIn: parent
                    text: editor.letter
                    font.weight: Font.Bold
                    font.pixelSize: Metrics.fontS
                    color: AuthoringTheme.accent
                }
            }
            Label {
                objectName: "choiceLabel"
                Layout.fillWidth: true
                text: "Choice " + editor.letter + " *"
                font.pixelSize: Metrics.fontSm
                font.weight: Font.DemiBold
                color: AuthoringTheme.text
            }
            Rectangle {
                objectName: "textAndFileBadge"
                visible: editor.choice.hasText === true && editor.choice.hasFile === true
                Layout.preferredHeight: 20
                Layout.preferredWidth: bothLabel.implicitWidth + 14
                radius: Metrics.radiusMl
                color: AuthoringTheme.greenPale
                border.width: 1
                border.color: Metrics.tint(AuthoringTheme.green, 0.4)
                Label {
                    id: bothLabel
                    anchors.centerIn: parent
                    text: "Text + File"
                    font.pixelSize: Metrics.fontXxs
                    font.weight: Font.DemiBold
                    color: AuthoringTheme.green
                }
            }
        }

        QuestionTextField {
            id: field
            objectName: "choiceField" + editor.letter
            Layout.fillWidth: true
            placeholderText: "Choice " + editor.letter + " text…"
            onTextEdited: editor.textEdited(text)
        }

        QuestionFieldLabel {
            text: "ATTACH FILE (optional)"
        }
        QuestionAttachRow {
            Layout.fillWidth: true
            namePrefix: "choice" + editor.letter
            onPickImage: editor.pickImage()
            onPickAudio: editor.pickAudio()
            onPickVideo: editor.pickVideo()
        }
        QuestionFileChip {
            objectName: "choiceFile" + editor.letter
            visible: (editor.choice.fileName ?? "") !== ""
            Layout.fillWidth: true
            fileName: editor.choice.fileName ?? ""
            mimeType: editor.choice.mimeType ?? ""
            current: editor.choice.hasFile !== true
            onRemoveRequested: editor.removeFile()
        }
    }
}
