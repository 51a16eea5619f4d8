pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

// A question's video on a page of its own. Anyone may pause and resume; only an
// administrator seeks. Its player comes from QuizVideoPipelines once the page has drawn its
// first frame (the busy mark shows until the video has loaded), started over with this
// video; it goes back when the page is hidden or gone.
Page {
    id: page
    objectName: "QuizVideoPage"

    required property url source
    required property string videoTitle
    required property bool isAdmin

    property QuizVideoPipeline pipeline: null
    readonly property MediaPlayer player: pipeline ? pipeline.player : null
    readonly property bool initialized: player !== null && QuizMediaRules.hasLoaded(player.mediaStatus)
    readonly property bool playing: player !== null && player.playbackState === MediaPlayer.PlayingState

    function takePipeline(): void {
        if (pipeline)
            return
        pipeline = QuizVideoPipelines.take(videoArea) as QuizVideoPipeline
        if (!pipeline)
            return
        pipeline.shown = true
        player.stop()
        player.source = page.source
    }
    function givePipelineBack(): void {
        if (!pipeline)
            return
        player.stop()
        QuizVideoPipelines.giveBack(pipeline)
        pipeline = null
    }

    background: Rectangle { color: QuizTheme.onLight }
    focus: true
    // Escape leaves as the back button does, from wherever the focus is on the page.
    StackView.onActivated: page.forceActiveFocus()
    Keys.onEscapePressed: Navigation.pop(page)

    header: ToolBar {
        implicitHeight: 30
        topPadding: 0
        bottomPadding: 0
        background: Rectangle { color: QuizTheme.onLight }
    focus: true
    // Escape leaves as the back button does, from wherever the focus is on the page.
    StackView.onActivated: page.forceActiveFocus()
    Keys.onEscapePressed: Navigation.pop(page)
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

    Connections {
        target: page.pipeline || !page.visible ? null : page.Window.window
        function onFrameSwapped() { page.takePipeline() }
    }
    Connections {
        target: page.player
        // Plays as soon as it has loaded.
        function onMediaStatusChanged() {
            if (page.player.mediaStatus === MediaPlayer.LoadedMedia && page.player.playbackState === MediaPlayer.StoppedState)
                page.player.play()
        }
    }
    onVisibleChanged: if (!visible) givePipelineBack()

    BusyIndicator {
        anchors.centerIn: parent
        visible: !page.initialized
        running: visible
        Material.accent: QuizTheme.accent
    }

    // A centred column: the picture, then the position bar, the -10 / play-pause / +10 row
    // and the time. A learner's position bar takes no input, from the mouse or the keys.
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Metrics.spaceL
        spacing: Metrics.spaceM
        visible: page.initialized

        Item {
            id: videoArea
            objectName: "videoPageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        QuizVideoControls {
            objectName: "videoPageControls"
            Layout.fillWidth: true
            stacked: true
            player: page.player
            isAdmin: page.isAdmin
            iconSize: 20
            textSize: 12
            buttonColor: QuizTheme.accent
            seekColor: QuizTheme.accent
            onPlayPauseRequested: if (page.player) page.playing ? page.player.pause() : page.player.play()
        }
    }

    // The player is silenced and handed back, however the page is left.
    Component.onDestruction: givePipelineBack()
}
