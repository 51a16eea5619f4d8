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

    background: Rectangle { color: QuizTheme.onLight }

    header: ToolBar {
        implicitHeight: 30
        topPadding: 0
        bottomPadding: 0
        background: Rectangle { color: QuizTheme.onLight }
        RowLayout {
            anchors.fill: parent
            IconButton {
                objectName: "videoBackButton"
                Layout.preferredHeight: 30
                onClicked: Navigation.pop(page)
                iconName: "back"
                iconColor: QuizTheme.onDark
                iconSize: 20
            }
            Label {
                Layout.fillWidth: true
                text: page.videoTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: QuizTheme.onDark
                font.pixelSize: Metrics.fontSm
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
        anchors.margins: Metrics.spaceL
        spacing: Metrics.spaceM
        visible: page.initialized

        VideoOutput {
            id: output
            Layout.fillWidth: true
            Layout.fillHeight: true
            fillMode: VideoOutput.PreserveAspectFit
        }
        // The same row as under the inline video: a learner's position bar takes no
        // input, from the mouse or the keys.
        QuizVideoControls {
            objectName: "videoPageControls"
            Layout.fillWidth: true
            player: player
            isAdmin: page.isAdmin
            iconSize: 24
            textSize: 12
            onPlayPauseRequested: page.playing ? player.pause() : player.play()
        }
    }

    // The player goes with the page, however it is left.
    Component.onDestruction: player.stop()
}
