pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The modal editor of one question. It shows the view model's editor state and changes it
// as the administrator works: text and passage with their word formatting, the question's
// file, four choices with texts and files, the correct answer and the type. It sends
// nothing itself: Save asks the page, which checks and saves; Cancel, the close button,
// Escape and a press outside close it.
QuestionModal {
    id: dialog

    // The letters a correct answer is picked from.
    readonly property var answerLetters: ["A", "B", "C", "D"]

    property string title
    // Editing a stored question rather than adding one.
    property bool editing: false
    property NewQuizSetQuestionsViewModel viewModel

    signal closeRequested()
    signal saveRequested(string questionText)

    shade: Qt.rgba(0, 0, 0, 0.4)
    anchors.centerIn: parent
    width: parent ? Math.min(620, parent.width - 40) : 0
    height: parent ? Math.min(860, parent.height - 56) : 0

    // The fields take the editor state when the dialog opens; afterwards every change
    // goes into the view model.
    function load(): void {
        questionField.text = viewModel.questionText
        passageField.text = viewModel.optionalText
        const choices = viewModel.choices
        for (let i = 0; i < 4; ++i)
            choiceRepeater.itemAt(i).text = choices[i].text
        body.contentItem.contentY = 0
    }

    // After a saved question: every entry empty, ready for the next one.
    function clearEntries(): void {
        questionField.text = ""
        passageField.text = ""
        for (let i = 0; i < 4; ++i)
            choiceRepeater.itemAt(i).text = ""
    }

    // -1 picks for the question, 0 to 3 for a choice.
    property int pickSlot: -1
    property string pickKind: "image"

    function pick(slot: int, kind: string): void {
        pickSlot = slot
        pickKind = kind
        fileDialog.open()
    }

    // Named for what finds the editor on the window: an item, shown while the editor is open.
    Item {
        objectName: "questionEditor"
        anchors.fill: parent

        FilePicker {
            id: fileDialog
            objectName: "mediaPicker"
            title: dialog.pickKind === "image" ? "Choose a picture" : dialog.pickKind === "audio" ? "Choose an audio file" : "Choose a video"
            kind: dialog.pickKind
            onChosen: files => {
                if (dialog.pickSlot === -1)
                    dialog.viewModel.pickQuestionFile(dialog.pickKind, files[0])
                else
                    dialog.viewModel.pickChoiceFile(dialog.pickSlot, dialog.pickKind, files[0])
            }
        }

        Rectangle {
            id: panel
            objectName: "editorPanel"
            anchors.fill: parent
            radius: Metrics.radiusXxl
            color: "white"

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                // Header
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 18
                    spacing: Metrics.spaceL
                    Rectangle {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        radius: Metrics.radiusM
                        color: AuthoringTheme.accentPale
                        AppIcon {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            name: "quiz"
                            color: AuthoringTheme.accent
                        }
                    }
                    Label {
                        objectName: "editorTitle"
                        Layout.fillWidth: true
                        text: dialog.title
                        font.pixelSize: Metrics.fontXl
                        font.weight: Font.Bold
                        color: AuthoringTheme.text
                        elide: Text.ElideRight
                    }
                    QuestionSquareButton {
                        objectName: "editorClose"
                        glyph: "close"
                        onClicked: dialog.closeRequested()
                    }
                }
                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AuthoringTheme.border }

                ScrollView {
                    id: body
                    objectName: "editorBody"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    clip: true

                    ColumnLayout {
                        width: body.availableWidth
                        spacing: 0

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.margins: Metrics.spaceHuge
                            spacing: Metrics.spaceL

                            // An edit sends what is filled in and no stored file: the backend
                            // stores an emptied field empty and keeps a stored file until a new
                            // one replaces it. Say so.
                            QuestionInfoBanner {
                                objectName: "editKeepsStoredNote"
                                visible: dialog.editing
                                Layout.fillWidth: true
                                text: "A field left empty is saved empty. A saved file stays until you pick a new one; it cannot be removed here."
                                tint: AuthoringTheme.amber
                                background: AuthoringTheme.amberPale
                            }

                            // Question
                            RowLayout {
                                Layout.fillWidth: true
                                QuestionFieldLabel {
                                    Layout.fillWidth: true
                                    text: "QUESTION"
                                }
                                Rectangle {
                                    objectName: "readinessBadge"
                                    readonly property bool ready: dialog.viewModel.questionReady
                                    readonly property color tint: ready ? AuthoringTheme.green : AuthoringTheme.amber
                                    Layout.preferredHeight: 22
                                    Layout.preferredWidth: readinessText.implicitWidth + 16
                                    radius: 11
                                    color: ready ? AuthoringTheme.greenPale : AuthoringTheme.amberPale
                                    border.width: 1
                                    border.color: Metrics.tint(tint, 0.4)
                                    Label {
                                        id: readinessText
                                        objectName: "readinessText"
                                        anchors.centerIn: parent
                                        text: parent.ready ? "✓ Ready" : "Text or File required"
                                        font.pixelSize: Metrics.fontXs
                                        font.weight: Font.DemiBold
                                        color: parent.tint
                                    }
                                }
                            }
                            QuestionInfoBanner {
                                Layout.fillWidth: true
                                text: "Enter question text, attach a file, or both."
                            }
                            QuestionTextArea {
                                id: questionField
                                objectName: "questionField"
                                Layout.fillWidth: true
                                maxLines: 3
                                glyph: "help"
                                placeholderText: dialog.viewModel.hasQuestionFileBytes
                                                 ? "Question text (optional — file attached)"
                                                 : "Enter your question… (required if no file)"
                                onEdited: text => { if (dialog.viewModel.questionText !== text) dialog.viewModel.questionText = text }
                            }
                            QuestionWordFormatter {
                                objectName: "questionFormatter"
                                Layout.fillWidth: true
                                label: "FORMAT QUESTION"
                                text: dialog.viewModel.questionText
                                ranges: dialog.viewModel.questionFormatting
                                onToggled: (kind, start, end) => dialog.viewModel.toggleQuestionFormatting(kind, start, end)
                                onCleared: dialog.viewModel.clearQuestionFormatting()
                            }
                            QuestionFieldLabel {
                                text: "QUESTION FILE"
                            }
                            QuestionAttachRow {
                                Layout.fillWidth: true
                                namePrefix: "questionAttach"
                                onPickImage: dialog.pick(-1, "image")
                                onPickAudio: dialog.pick(-1, "audio")
                                onPickVideo: dialog.pick(-1, "video")
                            }
                            QuestionFileChip {
                                objectName: "questionFileChip"
                                visible: dialog.viewModel.hasQuestionFileBytes && dialog.viewModel.questionFileName !== ""
                                Layout.fillWidth: true
                                fileName: dialog.viewModel.questionFileName
                                mimeType: dialog.viewModel.questionFileMimeType
                                onRemoveRequested: dialog.viewModel.clearQuestionFile()
                            }
                            QuestionFilePreview {
                                objectName: "questionFilePreview"
                                Layout.fillWidth: true
                                viewModel: dialog.viewModel
                                slot: -1
                                hasBytes: dialog.viewModel.hasQuestionFileBytes
                                mimeType: dialog.viewModel.questionFileMimeType
                                fileName: dialog.viewModel.questionFileName
                                existingPath: dialog.viewModel.existingQuestionFilePath
                            }
                        }
                        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AuthoringTheme.border }

                        // Passage
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.margins: Metrics.spaceHuge
                            spacing: Metrics.spaceL
                            QuestionFieldLabel {
                                text: "PASSAGE / OPTIONAL TEXT"
                            }
                            QuestionTextArea {
                                id: passageField
                                objectName: "passageField"
                                Layout.fillWidth: true
                                maxLines: 4
                                glyph: "notes"
                                placeholderText: "Enter optional passage or note…"
                                onEdited: text => { if (dialog.viewModel.optionalText !== text) dialog.viewModel.optionalText = text }
                            }
                            QuestionWordFormatter {
                                objectName: "passageFormatter"
                                Layout.fillWidth: true
                                label: "FORMAT PASSAGE"
                                text: dialog.viewModel.optionalText
                                ranges: dialog.viewModel.optionalFormatting
                                onToggled: (kind, start, end) => dialog.viewModel.toggleOptionalFormatting(kind, start, end)
                                onCleared: dialog.viewModel.clearOptionalFormatting()
                            }
                        }
                        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AuthoringTheme.border }

                        // Choices
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.margins: Metrics.spaceHuge
                            spacing: Metrics.spaceMl
                            QuestionFieldLabel {
                                text: "ANSWER CHOICES *"
                            }
                            QuestionInfoBanner {
                                Layout.fillWidth: true
                                text: "Each choice needs text, a file, or both."
                                tint: AuthoringTheme.amber
                                background: AuthoringTheme.amberPale
                            }
                            Repeater {
                                id: choiceRepeater
                                model: 4
                                delegate: ColumnLayout {
                                    id: choiceBlock
                                    required property int index
                                    property alias text: choiceEditor.text
                                    readonly property var choice: dialog.viewModel.choices[index]
                                    Layout.fillWidth: true
                                    spacing: Metrics.spaceM
                                    QuestionChoiceEditor {
                                        id: choiceEditor
                                        Layout.fillWidth: true
                                        index: choiceBlock.index
                                        choice: choiceBlock.choice
                                        onTextEdited: text => dialog.viewModel.setChoiceText(choiceBlock.index, text)
                                        onPickImage: dialog.pick(choiceBlock.index, "image")
                                        onPickAudio: dialog.pick(choiceBlock.index, "audio")
                                        onPickVideo: dialog.pick(choiceBlock.index, "video")
                                        onRemoveFile: dialog.viewModel.clearChoiceFile(choiceBlock.index)
                                    }
                                    QuestionFilePreview {
                                        Layout.fillWidth: true
                                        viewModel: dialog.viewModel
                                        slot: choiceBlock.index
                                        hasBytes: choiceBlock.choice.hasFile
                                        mimeType: choiceBlock.choice.mimeType
                                        fileName: choiceBlock.choice.fileName
                                        existingPath: choiceBlock.choice.existingPath
                                    }
                                }
                            }
                        }
                        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AuthoringTheme.border }

                        // Correct answer and type
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.margins: Metrics.spaceHuge
                            spacing: Metrics.spaceL
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: Metrics.spaceS
                                QuestionFieldLabel {
                                    text: "CORRECT ANSWER *"
                                }
                                Selector {
                                    objectName: "correctAnswerBox"
                                    Layout.fillWidth: true
                                    model: dialog.answerLetters
                                    displayText: "Answer " + currentText
                                    currentIndex: Math.max(0, dialog.answerLetters.indexOf(dialog.viewModel.correctAnswer))
                                    onActivated: index => {
                                        dialog.viewModel.correctAnswer = model[index]
                                        // The box keeps following the editor state, which a save resets.
                                        currentIndex = Qt.binding(() => Math.max(0, dialog.answerLetters.indexOf(dialog.viewModel.correctAnswer)))
                                    }
                                    delegate: ItemDelegate {
                                        required property string modelData
                                        width: ListView.view ? ListView.view.width : implicitWidth
                                        text: "Answer " + modelData
                                    }
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: Metrics.spaceS
                                QuestionFieldLabel {
                                    text: "QUESTION TYPE"
                                }
                                Selector {
                                    objectName: "questionTypeBox"
                                    Layout.fillWidth: true
                                    model: ["Reading", "Listening"]
                                    currentIndex: dialog.viewModel.questionType.toLowerCase() === "listening" ? 1 : 0
                                    onActivated: index => {
                                        dialog.viewModel.questionType = model[index].toLowerCase()
                                        currentIndex = Qt.binding(() => dialog.viewModel.questionType.toLowerCase() === "listening" ? 1 : 0)
                                    }
                                }
                            }
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AuthoringTheme.border }
                // Footer
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: Metrics.spaceXl
                    spacing: Metrics.spaceMl
                    Item { Layout.fillWidth: true }
                    Button {
                        objectName: "editorCancel"
                        text: "Cancel"
                        flat: true
                        font.capitalization: Font.MixedCase
                        Material.foreground: AuthoringTheme.textMuted
                        background: Rectangle {
                            implicitHeight: 40
                            implicitWidth: 96
                            radius: Metrics.radiusM
                            color: "white"
                            border.width: 1
                            border.color: AuthoringTheme.border
                        }
                        onClicked: dialog.closeRequested()
                    }
                    Button {
                        id: saveButton
                        objectName: "editorSave"
                        text: "Save Question"
                        onClicked: dialog.saveRequested(questionField.text)
                        background: Rectangle {
                            implicitHeight: 40
                            implicitWidth: 150
                            radius: Metrics.radiusM
                            color: saveButton.down ? Qt.darker(AuthoringTheme.accent, 1.15) : AuthoringTheme.accent
                        }
                        contentItem: RowLayout {
                            spacing: Metrics.spaceS
                            Item { Layout.fillWidth: true }
                            AppIcon {
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                                name: "check"
                                color: "white"
                            }
                            Label {
                                text: saveButton.text
                                color: "white"
                                font.weight: Font.Bold
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }
            }
        }
    }

    // A drop-down in the editor's field box.
    component Selector: ComboBox {
        id: box
        implicitHeight: 48
        background: QuestionFieldBackground {
            focused: box.activeFocus || box.popup.visible
        }
    }
}
