pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The hub of a quiz: the countdown, the start button, the Reading and Listening number
// grids and the submission. It holds the session from the hand-over on.
Page {
    id: page
    objectName: "UserQuizOverviewPage"

    required property int quizSetId
    required property string quizSetName
    required property string folderId
    required property string folderName
    required property string userEmail
    required property bool isAdmin
    required property string fullName
    required property QuizSession session
    readonly property UserQuizViewModel viewModel: session ? session.viewModel : null

    readonly property real baseSize: width * 0.018

    QuizOverviewState {
        id: overview
        session: page.session
        quizSetId: page.quizSetId
        quizSetName: page.quizSetName

        onOpenQuestion: number => Navigation.push(page, "QuizQuestionPage", {
            initialDisplay: number,
            quizSetName: overview.quizSetName,
            isAdmin: page.isAdmin,
            timer: overview.timer,
            viewModel: page.viewModel
        })
        onCloseOverlays: confirmDialog.close()
        onShowResults: (seconds, result) => Navigation.replace(page, "QuizResultsPage", {
            quizSetId: page.quizSetId,
            quizSetName: overview.quizSetName,
            elapsedSeconds: seconds,
            result: result,
            session: page.session
        })
        onMessage: text => snackBar.show(text, false, 4000)
    }

    SnackBar { id: snackBar }

    // Once it shows, what the set's first video or sound waits for is set up ahead.
    StackView.onActivated: QuizVideoPipelines.prepare(page, overview.holdsVideo)

    header: TitleBar {
        implicitHeight: 40
        Material.foreground: QuizTheme.onDark
        // A flat bar with its shadow as a plain gradient: the time in it changes every
        // second, and the style's elevation effect would be drawn again each time.
        background: Rectangle {
            color: QuizTheme.accent
            Rectangle {
                anchors.top: parent.bottom
                width: parent.width
                height: 4
                gradient: Gradient {
                    GradientStop { position: 0; color: QuizTheme.edgeShadow }
                    GradientStop { position: 1; color: QuizTheme.clear }
                }
            }
        }
        page: page
        title: overview.quizSetName
        titleName: "title"
        titleFont.bold: false
        titleFont.pixelSize: page.baseSize + 2
        Label {
            objectName: "timeText"
            Layout.rightMargin: Metrics.spaceL
            text: "Time: " + overview.timer.formatted
            font.bold: true
            font.pixelSize: page.baseSize
        }
    }

    // Cached as one texture while nothing in it changes: the countdown's tick redraws
    // the bar's time only.
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Metrics.spaceL
        spacing: Metrics.spaceL
        layer.enabled: true

        Button {
            objectName: "startButton"
            Layout.alignment: Qt.AlignHCenter
            enabled: overview.canStart
            text: overview.startingQuiz ? "" : overview.startLabel
            onClicked: overview.start()
            BusyIndicator {
                anchors.centerIn: parent
                width: 24
                height: 24
                running: overview.startingQuiz
                visible: running
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: page.width * 0.01

            NumberSection {
                objectName: "readingSection"
                visible: page.viewModel.readingCount > 0
                title: "Reading"
                first: 1
                count: page.viewModel.readingCount
            }
            NumberSection {
                objectName: "listeningSection"
                visible: page.viewModel.listeningCount > 0
                title: "Listening"
                first: page.viewModel.readingCount + 1
                count: page.viewModel.listeningCount
            }
        }

        Button {
            objectName: "submitButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Submit Quiz"
            enabled: overview.canSubmit
            onClicked: confirmDialog.open()
        }
    }

    // Sends the answers once for each opening, however often "Submit" or Return is pressed.
    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"
        title: "Submit Quiz?"
        message: "Are you sure you want to submit your answers?"
        // The submit button is orange with a white label, not the flat confirming one.
        // The button roles as Dialog names them (the same values): 6.4's lint tool finds them only there.
        footer: DialogButtonBox {
            Button {
                objectName: "cancelSubmitButton"
                text: "Cancel"
                flat: true
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            Button {
                objectName: "confirmSubmitButton"
                text: "Submit"
                enabled: !confirmDialog.answered
                Material.background: QuizTheme.submit
                Material.foreground: QuizTheme.onDark
                DialogButtonBox.buttonRole: Dialog.AcceptRole
            }
        }
        onConfirmed: overview.submit()
    }

    // One titled box of number tiles.
    component NumberSection: Rectangle {
        id: section
        required property string title
        required property int first
        required property int count

        Layout.fillWidth: true
        Layout.fillHeight: true
        color: QuizTheme.surface
        border.color: QuizTheme.cardBorder
        radius: Metrics.radiusXs

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Metrics.spaceM
            Label {
                text: section.title
                font.bold: true
            }
            GridView {
                id: grid
                readonly property int columns: overview.gridColumns(section.count)
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                cellWidth: width / columns
                cellHeight: cellWidth
                model: section.count
                // Tab reaches a number, Up and Down move along the grid, Return or Space open it.
                delegate: CardButton {
                    id: cell
                    required property int index
                    readonly property int number: section.first + index
                    readonly property int state: overview.tiles[number - 1] ?? 0
                    objectName: "tile" + cell.number
                    width: grid.cellWidth
                    height: grid.cellHeight
                    text: "Question " + cell.number
                    focusRadius: Metrics.radiusXs
                    // Once a question page is on its way, a second press opens no other.
                    busy: page.StackView.view !== null && page.StackView.status !== StackView.Active
                    onActivated: overview.openNumber(cell.number)
                    Rectangle {
                        objectName: "tileFace"
                        anchors.fill: parent
                        anchors.margins: Metrics.spaceXxs
                        radius: Metrics.radiusXs
                        border.color: QuizTheme.tileBorder
                        border.width: 1
                        color: cell.state === QuizOverviewState.Answered ? QuizTheme.tileAnswered
                             : cell.state === QuizOverviewState.Attended ? QuizTheme.tileAttended
                             : QuizTheme.tileNotVisited
                        Label {
                            anchors.centerIn: parent
                            text: cell.number
                            color: QuizTheme.onDark
                            font.bold: true
                            font.pixelSize: Math.max(1, parent.width * 0.38)
                        }
                    }
                }
            }
        }
    }
}
