pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The last screen of a quiz: the summary, the answer to every numbered question and
// the way back home. When the answers did not reach the backend it says so and offers
// to send them again.
Page {
    id: page
    objectName: "QuizResultsPage"

    required property int quizSetId
    required property string quizSetName
    required property int elapsedSeconds
    required property var result
    required property QuizSession session
    readonly property UserQuizViewModel viewModel: session ? session.viewModel : null

    readonly property real baseSize: Math.max(1, width * 0.025)

    QuizResultsState {
        id: results
        session: page.session
        quizSetId: page.quizSetId
        quizSetName: page.quizSetName
        elapsedSeconds: page.elapsedSeconds
        result: page.result
    }

    header: ToolBar {
        implicitHeight: 30
        background: Rectangle { color: QuizTheme.accent }
        Label {
            objectName: "title"
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceL
            anchors.rightMargin: Metrics.spaceL
            verticalAlignment: Text.AlignVCenter
            text: results.quizSetName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: QuizTheme.onDark
            font.pixelSize: Math.min(20, page.baseSize * 0.7)
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Metrics.spaceL
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Metrics.spaceL
            y: Metrics.spaceL
            width: scroller.width - 2 * Metrics.spaceL
            spacing: Metrics.spaceL

            Rectangle {
                objectName: "summaryCard"
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 2 * Metrics.spaceL
                radius: Metrics.radiusL
                gradient: Gradient {
                    GradientStop { position: 0; color: QuizTheme.accent }
                    GradientStop { position: 1; color: Qt.lighter(QuizTheme.accent, 1.5) }
                }

                ColumnLayout {
                    id: summary
                    anchors.fill: parent
                    anchors.margins: Metrics.spaceL
                    spacing: Metrics.spaceS

                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Quiz Results"
                        color: QuizTheme.onDark
                        font.bold: true
                        font.pixelSize: page.baseSize * 1.2
                    }
                    Label {
                        objectName: "percentage"
                        Layout.alignment: Qt.AlignHCenter
                        text: results.percentage + "%"
                        color: QuizTheme.onDark
                        font.weight: Font.Black
                        font.pixelSize: page.baseSize * 2.5
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        StatChip {
                            objectName: "correctChip"
                            label: "Correct"
                            value: results.correctText
                            tint: QuizTheme.tileAnswered
                        }
                        StatChip {
                            objectName: "timeChip"
                            label: "Time"
                            value: results.timeText
                            tint: QuizTheme.tileAttended
                        }
                        StatChip {
                            objectName: "scoreChip"
                            label: "Score"
                            value: results.score
                            tint: QuizTheme.submit
                        }
                    }
                }
            }

            // The answers stayed on this device: say why and let the learner try again.
            Rectangle {
                objectName: "notRecordedNotice"
                visible: !results.recorded
                Layout.fillWidth: true
                implicitHeight: notice.implicitHeight + 2 * Metrics.spaceL
                radius: Metrics.radiusM
                color: Metrics.tint(QuizTheme.error, 0.08)
                border.color: QuizTheme.error

                RowLayout {
                    id: notice
                    anchors.fill: parent
                    anchors.margins: Metrics.spaceL
                    spacing: Metrics.spaceL
                    Label {
                        objectName: "notRecordedText"
                        Layout.fillWidth: true
                        text: results.notRecordedText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: QuizTheme.error
                    }
                    Button {
                        objectName: "sendAgainButton"
                        text: page.viewModel && page.viewModel.resending ? "" : "Send again"
                        enabled: !(page.viewModel && page.viewModel.resending)
                        onClicked: results.sendAgain()
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            running: page.viewModel !== null && page.viewModel.resending
                            visible: running
                        }
                    }
                }
            }

            Label {
                objectName: "detailsHeading"
                visible: results.details.length > 0
                text: "Answer Details:"
                font.bold: true
                font.pixelSize: page.baseSize * 1.1
            }

            Repeater {
                model: results.details
                delegate: AnswerCard {}
            }

            Button {
                objectName: "backHomeButton"
                Layout.alignment: Qt.AlignHCenter
                text: "Back to Home"
                leftPadding: 44
                onClicked: Navigation.popToFirst(page)
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: Metrics.spaceLx
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    name: "home"
                    color: parent.palette.buttonText
                }
            }
        }
    }

    // A labelled value of the summary: the value above its label, on its own tint.
    component StatChip: Item {
        id: chip
        required property string label
        required property string value
        required property color tint

        // Each chip sits centred in an equal share of the row.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: chipBox.implicitHeight

        Rectangle {
            id: chipBox
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(160, chip.width)
            implicitHeight: chipColumn.implicitHeight + 12
            radius: Metrics.radiusM
            color: Metrics.tint(chip.tint, 0.2)
            border.color: Metrics.tint(chip.tint, 0.5)

            Column {
                id: chipColumn
                anchors.centerIn: parent
                Label {
                    objectName: chip.objectName + "Value"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: chip.value
                    color: QuizTheme.onDark
                    font.bold: true
                    font.pixelSize: Metrics.fontL
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: chip.label
                    color: QuizTheme.onDarkSoft
                    font.pixelSize: Metrics.fontXs
                }
            }
        }
    }

    // One numbered question: its text, the learner's letter and, when wrong, the right one.
    component AnswerCard: Rectangle {
        id: card
        required property var modelData
        readonly property bool answered: modelData.answer !== ""

        objectName: "answerCard" + modelData.number
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 2 * Metrics.spaceL
        radius: Metrics.radiusM
        color: QuizTheme.surface
        border.color: QuizTheme.cardBorder

        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: Metrics.spaceL
            Label {
                Layout.fillWidth: true
                text: "Q" + card.modelData.number + ": " + card.modelData.question
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.bold: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceHuge
                Label {
                    objectName: "yourAnswer"
                    text: "Your answer: " + card.modelData.answerText
                    textFormat: Text.PlainText
                    color: card.modelData.right ? QuizTheme.tileAnswered : QuizTheme.error
                }
                Label {
                    objectName: "correctAnswer"
                    visible: card.answered && !card.modelData.right
                    Layout.fillWidth: true
                    text: "Correct: " + card.modelData.correctAnswer
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: QuizTheme.tileAnswered
                }
            }
        }
    }
}
