pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The entry of the quiz player: loads the quiz set's questions and media with their
// progress, shows a failure with Retry and Cancel, and hands the ready session over
// to the overview.
Page {
    id: page
    objectName: "UserQuizLoadPage"

    required property int quizSetId
    required property string quizSetName
    required property string folderId
    required property string folderName
    required property string userEmail
    required property bool isAdmin
    required property string fullName
    required property string sessionEmail

    function handOver(): void {
        Navigation.replace(page, "UserQuizOverviewPage", {
            quizSetId: page.quizSetId,
            quizSetName: loader.quizSetName,
            folderId: page.folderId,
            folderName: page.folderName,
            userEmail: page.userEmail,
            isAdmin: page.isAdmin,
            fullName: page.fullName,
            session: loader.session
        })
    }

    UserQuizLoadPageState {
        id: loader
        quizSetId: page.quizSetId
        quizSetName: page.quizSetName
        // Replaced after the frame that showed the ready state.
        // Qt.callLater is a function, which 6.4's qmllint takes for a property.
        onHandOver: Qt.callLater(page.handOver) // qmllint disable type
    }

    header: TitleBar {
        Material.background: QuizTheme.accent
        Material.foreground: QuizTheme.onDark
        page: page
        title: loader.quizSetName
        titleName: "title"
        iconSize: 24
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, content.implicitHeight + 2 * Metrics.spaceL)
        clip: true

        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: Math.min(parent.width - 4 * Metrics.spaceL, 420)
            spacing: Metrics.spaceL

            // Progress view
            Rectangle {
                objectName: "badge"
                visible: !loader.failed
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: QuizTheme.badgeSize
                implicitHeight: QuizTheme.badgeSize
                radius: width / 2
                color: QuizTheme.accentSoft
                AppIcon {
                    objectName: "quizIcon"
                    visible: !loader.downloading
                    anchors.centerIn: parent
                    width: parent.width / 2
                    height: width
                    color: QuizTheme.accent
                    name: "book"
                }
                Label {
                    objectName: "downloadIcon"
                    visible: loader.downloading
                    anchors.centerIn: parent
                    text: "\u2B07"
                    color: QuizTheme.accent
                    font.pixelSize: parent.width / 2
                }
                SequentialAnimation on scale {
                    loops: Animation.Infinite
                    NumberAnimation { from: 0.85; to: 1.0; duration: 900; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 1.0; to: 0.85; duration: 900; easing.type: Easing.InOutQuad }
                }
            }
            Label {
                objectName: "heading"
                visible: !loader.failed
                Layout.alignment: Qt.AlignHCenter
                text: loader.heading
                font.bold: true
                font.pixelSize: Metrics.fontXxl
            }
            Label {
                objectName: "statusMessage"
                visible: !loader.failed
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: loader.viewModel ? loader.viewModel.statusMessage : ""
            }
            ProgressBar {
                objectName: "progressBar"
                visible: !loader.failed
                Layout.fillWidth: true
                value: loader.progress
            }
            Label {
                objectName: "percent"
                visible: !loader.failed
                Layout.alignment: Qt.AlignHCenter
                text: loader.percentText
                font.bold: true
            }
            Label {
                objectName: "questionsFetched"
                visible: !loader.failed && text.length > 0
                Layout.alignment: Qt.AlignHCenter
                text: loader.questionsText
                color: QuizTheme.textMuted
            }
            Label {
                objectName: "filesDone"
                visible: !loader.failed && text.length > 0
                Layout.alignment: Qt.AlignHCenter
                text: loader.filesText
                color: QuizTheme.textMuted
            }
            Label {
                visible: !loader.failed
                Layout.alignment: Qt.AlignHCenter
                text: "Please keep this screen open"
                color: QuizTheme.textMuted
            }

            // Error view
            AppIcon {
                visible: loader.failed
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 64
                implicitHeight: 64
                color: QuizTheme.error
                name: "info"
            }
            Label {
                visible: loader.failed
                Layout.alignment: Qt.AlignHCenter
                text: "Something went wrong"
                font.bold: true
                font.pixelSize: Metrics.fontXl
            }
            Label {
                objectName: "errorMessage"
                visible: loader.failed
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: loader.errorText
            }
            RowLayout {
                visible: loader.failed
                Layout.alignment: Qt.AlignHCenter
                spacing: Metrics.spaceL
                IconTextButton {
                    objectName: "retryButton"
                    text: "Retry"
                    iconName: "refresh"
                    Material.background: QuizTheme.accent
                    Material.foreground: QuizTheme.onDark
                    onClicked: loader.retry()
                }
                IconTextButton {
                    objectName: "cancelButton"
                    text: "Cancel"
                    iconName: "close"
                    onClicked: Navigation.pop(page)
                }
            }
        }
    }

    // A button with its line icon before its label, both in the button's text colour.
    component IconTextButton: Button {
        id: iconButton
        property string iconName
        contentItem: Row {
            spacing: Metrics.spaceS
            AppIcon {
                objectName: "buttonIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: iconButton.iconName
                color: iconButton.Material.foreground
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: iconButton.text
                font: iconButton.font
                color: iconButton.Material.foreground
            }
        }
    }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(loader.load) // qmllint disable type
}
