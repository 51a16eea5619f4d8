pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

// The control row of a question's video, inline under the picture and on the
// full-screen page: play or pause, the position (a seek slider for an administrator, a
// bar that takes no input for a learner, so neither mouse nor keys seek it), the time
// and, for an administrator, ten-second seeks.
Item {
    id: controls

    // The player the row drives; null until the video is started.
    property MediaPlayer player: null
    property bool isAdmin: false
    // The file name shown at the end of the row; "" for none.
    property string title: ""
    property int iconSize: 20
    property int textSize: 10

    // MediaPlayer's times are qlonglong, a type 6.4's qmllint does not know; they are read
    // as numbers (milliseconds) here, and where a seek starts from the player's own.
    readonly property real position: player ? player.position : 0 // qmllint disable type
    readonly property real duration: player ? player.duration : 0 // qmllint disable type
    readonly property bool initialized: player !== null && QuizMediaRules.hasLoaded(player.mediaStatus)
    readonly property bool playing: player !== null && player.playbackState === MediaPlayer.PlayingState

    // The play button asks; the owner decides whether the video may start.
    signal playPauseRequested()

    implicitHeight: Math.max(iconSize, 20) + 12

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceS
        anchors.rightMargin: Metrics.spaceS
        spacing: Metrics.spaceS
        IconButton {
            objectName: "videoPlayButton"
            implicitWidth: controls.iconSize + 8
            implicitHeight: controls.iconSize + 8
            iconName: controls.playing ? "pause" : "play"
            iconFilled: !controls.playing
            iconSize: controls.iconSize
            iconColor: QuizTheme.onDark
            onClicked: controls.playPauseRequested()
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 20
            Slider {
                objectName: "videoSeekSlider"
                anchors.fill: parent
                visible: controls.initialized && controls.isAdmin
                enabled: visible
                from: 0
                to: QuizMediaRules.sliderMaximum(controls.duration)
                value: controls.player ? QuizMediaRules.sliderValue(controls.position, controls.duration) : 0
                padding: 0
                Material.accent: QuizTheme.accent
                onMoved: controls.player.position = QuizMediaRules.sliderSeekTarget(value)
            }
            ProgressBar {
                objectName: "videoProgress"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: controls.initialized && !controls.isAdmin
                from: 0
                to: Math.max(1, controls.duration)
                value: controls.duration > 0 ? controls.position : 0
                Material.accent: QuizTheme.accent
                Material.background: QuizTheme.accentTrack
            }
        }
        Label {
            objectName: "videoTimeText"
            visible: controls.initialized
            text: controls.player ? QuizMediaRules.progressText(controls.position, controls.duration) : ""
            color: QuizTheme.onDarkSecondary
            font.pixelSize: controls.textSize
        }
        IconButton {
            objectName: "videoRewindButton"
            visible: controls.initialized && controls.isAdmin
            implicitWidth: controls.iconSize + 8
            implicitHeight: controls.iconSize + 8
            iconName: "rewind"
            iconSize: controls.iconSize - 2
            iconColor: QuizTheme.onDarkSecondary
            onClicked: controls.player.position = QuizMediaRules.rewindTarget(controls.player.position) // qmllint disable type
        }
        IconButton {
            objectName: "videoForwardButton"
            visible: controls.initialized && controls.isAdmin
            implicitWidth: controls.iconSize + 8
            implicitHeight: controls.iconSize + 8
            iconName: "forward"
            iconSize: controls.iconSize - 2
            iconColor: QuizTheme.onDarkSecondary
            onClicked: controls.player.position = QuizMediaRules.seekWithinClip(QuizMediaRules.forwardTarget(controls.player.position), controls.player.duration) // qmllint disable type
        }
        Label {
            visible: controls.title !== ""
            Layout.maximumWidth: controls.width * 0.35
            text: controls.title
            textFormat: Text.PlainText
            color: QuizTheme.onDarkMuted
            font.pixelSize: controls.textSize
            elide: Text.ElideRight
        }
    }
}
