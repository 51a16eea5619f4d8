pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

// A question's video on a page of its own, with its own player. Anyone may pause and
// resume; only an administrator seeks.
Page {
    id: page
    objectName: "QuizVideoPage"

    required property url source
    required property string videoTitle
    required property bool isAdmin

    readonly property bool initialized: QuizMediaRules.hasLoaded(player.mediaStatus)
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState

    background: Rectangle { color: "black" }

    header: ToolBar {
        implicitHeight: 30
        topPadding: 0
        bottomPadding: 0
        background: Rectangle { color: "black" }
        RowLayout {
            anchors.fill: parent
            IconButton {
                objectName: "videoBackButton"
                Layout.preferredHeight: 30
                onClicked: Navigation.pop(page)
                iconName: "back"
                iconColor: "white"
                iconSize: 20
            }
            Label {
                Layout.fillWidth: true
                text: page.videoTitle
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 13
            }
        }
    }

    MediaPlayer {
        id: player
        objectName: "videoPagePlayer"
        source: page.source
        videoOutput: output
        audioOutput: AudioOutput {}
        // Plays as soon as it has loaded.
        onMediaStatusChanged: if (mediaStatus === MediaPlayer.LoadedMedia && playbackState === MediaPlayer.StoppedState) play()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !page.initialized
        running: visible
        Material.accent: QuizTheme.accent
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: QuizTheme.spacing
        spacing: 8
        visible: page.initialized

        VideoOutput {
            id: output
            Layout.fillWidth: true
            Layout.fillHeight: true
            fillMode: VideoOutput.PreserveAspectFit
        }
        Slider {
            objectName: "videoPageSlider"
            Layout.fillWidth: true
            from: 0
            to: QuizMediaRules.sliderMaximum(player.duration)
            value: QuizMediaRules.sliderValue(player.position, player.duration)
            Material.accent: QuizTheme.accent
            Material.foreground: QuizTheme.accentSoft
            onMoved: player.position = QuizMediaRules.sliderSeekTarget(value)
            // Drawn in its colours for everyone, but only an administrator drags it.
            readonly property bool draggable: page.isAdmin
            MouseArea {
                anchors.fill: parent
                enabled: !parent.draggable
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            VideoButton {
                visible: page.isAdmin
                iconName: "rewind"
                onClicked: player.position = QuizMediaRules.rewindTarget(player.position)
            }
            VideoButton {
                objectName: "videoPagePlayButton"
                iconName: page.playing ? "pause" : "play"
                onClicked: page.playing ? player.pause() : player.play()
            }
            VideoButton {
                visible: page.isAdmin
                iconName: "forward"
                onClicked: player.position = QuizMediaRules.forwardTarget(player.position)
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: QuizMediaRules.progressText(player.position, player.duration)
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 12
        }
    }

    component VideoButton: IconButton {
        iconSize: 20
        iconColor: QuizTheme.accent
        iconFilled: iconName === "play"
    }

    // The player goes with the page, however it is left.
    Component.onDestruction: player.stop()
}
