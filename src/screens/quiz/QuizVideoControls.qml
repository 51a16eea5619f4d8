import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

// Not `ComponentBehavior: Bound`: the inline video makes these controls inside an inline
// component, where Qt 6.4 refuses to load a bound component; qmllint is told not to check
// the pieces' reads of the controls' id.
// The controls of a question's video: play or pause, the position (a seek slider for an
// administrator, a bar that takes no input for a learner, so neither mouse nor keys seek
// it), the time and, for an administrator, ten-second seeks. Inline under the picture they
// form one row that ends with the file name; `stacked` (the full-screen page) puts the
// position bar over a centred row of -10 / play-pause / +10 with the time under it.
Item {
    id: controls

    // The player the controls drive; null until the video is started.
    property MediaPlayer player: null
    property bool isAdmin: false
    property bool stacked: false
    // The file name shown at the end of the row; "" for none.
    property string title: ""
    property int iconSize: 20
    property int textSize: 10
    property color buttonColor: QuizTheme.onDark
    property color seekColor: QuizTheme.onDarkSecondary

    // The player's times in milliseconds; 0 without a player.
    readonly property real position: times.position
    readonly property real duration: times.duration
    readonly property bool initialized: player !== null && QuizMediaRules.hasLoaded(player.mediaStatus)
    readonly property bool playing: player !== null && player.playbackState === MediaPlayer.PlayingState

    // The play button asks; the owner decides whether the video may start.
    signal playPauseRequested()

    function rewind(): void {
        controls.player.position = QuizMediaRules.rewindTarget(controls.position)
    }
    function forward(): void {
        controls.player.position = QuizMediaRules.seekWithinClip(QuizMediaRules.forwardTarget(controls.position), controls.duration)
    }

    MediaTimes {
        id: times
        player: controls.player
    }

    implicitWidth: arrangement.implicitWidth
    implicitHeight: controls.stacked ? arrangement.implicitHeight : Math.max(iconSize, 20) + 12

    Loader {
        id: arrangement
        anchors.fill: parent
        anchors.leftMargin: controls.stacked ? 0 : Metrics.spaceS
        anchors.rightMargin: controls.stacked ? 0 : Metrics.spaceS
        sourceComponent: controls.stacked ? stackedControls : rowControls
    }

    // The loader's pieces read this file's ids: Qt 6.4's Loader cannot make a component of a
    // file marked ComponentBehavior: Bound, and its qmllint calls these reads unqualified.
    // qmllint disable unqualified
    Component {
        id: rowControls
        RowLayout {
            spacing: Metrics.spaceS
            PlayButton {}
            PositionBar {
                Layout.fillWidth: true
            }
            TimeText {}
            SeekButton {
                objectName: "videoRewindButton"
                iconName: "rewind"
                onClicked: controls.rewind()
            }
            SeekButton {
                objectName: "videoForwardButton"
                iconName: "forward"
                onClicked: controls.forward()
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

    Component {
        id: stackedControls
        ColumnLayout {
            spacing: Metrics.spaceXs
            PositionBar {
                Layout.fillWidth: true
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: Metrics.spaceL
                SeekButton {
                    objectName: "videoRewindButton"
                    iconName: "rewind"
                    onClicked: controls.rewind()
                }
                PlayButton {}
                SeekButton {
                    objectName: "videoForwardButton"
                    iconName: "forward"
                    onClicked: controls.forward()
                }
            }
            TimeText {
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }

    component PlayButton: IconButton {
        objectName: "videoPlayButton"
        implicitWidth: controls.iconSize + 8
        implicitHeight: controls.iconSize + 8
        iconName: controls.playing ? "pause" : "play"
        iconFilled: !controls.playing
        iconSize: controls.iconSize
        iconColor: controls.buttonColor
        onClicked: controls.playPauseRequested()
    }

    component SeekButton: IconButton {
        visible: controls.initialized && controls.isAdmin
        implicitWidth: controls.iconSize + 8
        implicitHeight: controls.iconSize + 8
        iconSize: controls.iconSize - 2
        iconColor: controls.seekColor
    }

    component TimeText: Label {
        objectName: "videoTimeText"
        visible: controls.initialized
        text: controls.player ? QuizMediaRules.progressText(controls.position, controls.duration) : ""
        color: QuizTheme.onDarkSecondary
        font.pixelSize: controls.textSize
    }

    component PositionBar: Item {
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
    // qmllint enable unqualified
}
