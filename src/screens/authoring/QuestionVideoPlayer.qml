pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

// Plays a question's video from a local copy. A stored video (url) waits behind a play
// button; the first tap downloads it once with the session and starts it, and a tap on
// the running video opens it full screen. A newly picked video (pickedSlot) is written and
// prepared at once, and takes no space when it cannot be prepared.
Item {
    id: video

    property string url
    property bool compact: false
    property int pickedSlot: -2
    property string fileName
    property NewQuizSetQuestionsViewModel viewModel

    readonly property bool picked: pickedSlot >= -1
    readonly property url localUrl: picked ? pickedFile.localUrl : serverFile.localUrl
    readonly property bool initialized: String(player.source) !== "" && QuestionMediaRules.hasLoaded(player.mediaStatus)
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState
    property bool starting: false
    readonly property real position: times.position
    readonly property real duration: times.duration
    property bool failed: false
    property bool fullScreen: false

    readonly property bool preparing: picked ? (!failed && !initialized) : (serverFile.loading || starting)

    implicitHeight: picked && failed ? 0 : initialized ? (compact ? 120 : 220) + controls.implicitHeight
                                        : (compact ? 90 : 200)
    visible: !(picked && failed)

    function initPlayer(): void {
        if (serverFile.loading || starting || initialized)
            return
        if (String(serverFile.localUrl) === "") {
            serverFile.prepare()
            return
        }
        start(true)
    }

    function start(autoplay: bool): void {
        failed = false
        starting = true
        autoplayWhenLoaded = autoplay
        player.source = localUrl
    }
    property bool autoplayWhenLoaded: false

    ServerMediaFile {
        id: serverFile
        url: video.picked ? "" : video.url
        fileName: QuestionMediaRules.urlFileName(video.url)
        timeout: 120000
        logName: "[_VideoPlayerWidget]"
        onPrepared: ok => { if (ok) video.start(true) }
    }

    DownloadProgressDialog { flow: serverFile.flow }

    PickedMediaFile {
        id: pickedFile
        viewModel: video.picked ? video.viewModel : null
        slot: video.pickedSlot
        fileName: video.fileName
        onStateChanged: if (failed) video.failed = true
    }

    onLocalUrlChanged: {
        player.stop()
        player.source = ""
        starting = false
        failed = false
        if (picked && String(localUrl) !== "")
            start(false)
    }

    MediaPlayer {
        id: player
        objectName: "questionVideoPlayer"
        audioOutput: AudioOutput {}
        videoOutput: video.fullScreen ? fullOutput : inlineOutput
        onMediaStatusChanged: {
            if (!QuestionMediaRules.hasLoaded(mediaStatus) || !video.starting)
                return
            video.starting = false
            if (video.autoplayWhenLoaded)
                play()
        }
        onErrorOccurred: (error, message) => {
            console.debug(video.picked ? "[_BytesVideoPlayer] Error:" : "[_VideoPlayerWidget] Error:", message)
            video.starting = false
            video.failed = true
            source = ""
        }
    }

    MediaTimes {
        id: times
        player: player
    }

    // Before the video runs: a dark box with a play button or the progress of its preparation;
    // a stored video starts from anywhere on it, once however often it is pressed.
    CardButton {
        objectName: "videoPlaceholder"
        visible: !video.initialized
        anchors.fill: parent
        focusPolicy: video.picked ? Qt.NoFocus : Qt.StrongFocus
        enabled: !video.picked
        busy: video.preparing
        focusRadius: Metrics.radiusL
        text: "Play video"
        onActivated: video.initPlayer()
        background: Rectangle {
            radius: Metrics.radiusL
            color: AuthoringTheme.videoBox
        }

        AppIcon {
            anchors.centerIn: parent
            width: 48
            height: 48
            name: "video"
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        ColumnLayout {
            anchors.centerIn: parent
            visible: video.preparing
            spacing: Metrics.spaceM
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: parent.visible
                Material.accent: "white"
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: video.picked ? "Preparing video…" : "Downloading…"
                color: "white"
                font.pixelSize: Metrics.fontS
            }
        }
        // The play mark; the whole box is the button.
        Rectangle {
            objectName: "videoPlayButton"
            visible: !video.picked && !video.preparing
            anchors.centerIn: parent
            width: video.compact ? 36 : 56
            height: width
            radius: width / 2
            color: AuthoringTheme.red
            AppIcon {
                anchors.centerIn: parent
                width: parent.width * 0.5
                height: width
                name: "play"
                filled: true
                color: "white"
            }
        }
        RowLayout {
            visible: !video.compact && !video.picked
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Metrics.spaceMl
            spacing: Metrics.spaceS
            AppIcon {
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                name: "video"
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Label {
                objectName: "videoCaption"
                Layout.fillWidth: true
                text: QuestionMediaRules.urlFileName(video.url)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Metrics.fontXs
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }
    }

    ColumnLayout {
        visible: video.initialized
        anchors.fill: parent
        spacing: 0

        // A stored video opens full screen from its picture.
        CardButton {
            objectName: "videoPicture"
            Layout.fillWidth: true
            Layout.preferredHeight: video.compact ? 120 : 220
            focusPolicy: video.picked ? Qt.NoFocus : Qt.StrongFocus
            enabled: !video.picked
            focusRadius: Metrics.radiusL
            text: "Full screen"
            onActivated: video.fullScreen = true
            background: Rectangle {
                radius: Metrics.radiusL
                color: "black"
            }
            Item {
                anchors.fill: parent
                clip: true
                VideoOutput {
                    id: inlineOutput
                    anchors.fill: parent
                    fillMode: VideoOutput.PreserveAspectFit
                }
            }
        }
        VideoControls {
            id: controls
            Layout.fillWidth: true
        }
    }

    onFullScreenChanged: fullScreen ? fullScreenLayer.open() : fullScreenLayer.close()

    QuestionModal {
        id: fullScreenLayer
        objectName: "videoFullScreen"
        shade: "black"
        onClosed: video.fullScreen = false
        Rectangle {
            anchors.fill: parent
            color: "black"
            ColumnLayout {
                anchors.fill: parent
                VideoOutput {
                    id: fullOutput
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    fillMode: VideoOutput.PreserveAspectFit
                }
                VideoControls {
                    Layout.fillWidth: true
                    Layout.margins: Metrics.spaceL
                    dark: true
                }
            }
            AbstractButton {
                objectName: "closeFullScreen"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 40
                anchors.rightMargin: Metrics.spaceXl
                width: 36
                height: 36
                Accessible.name: "Close"
                onClicked: video.fullScreen = false
                background: Rectangle {
                    radius: 18
                    color: Qt.rgba(0, 0, 0, 0.54)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.3)
                }
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "close"
                        color: "white"
                    }
                }
            }
        }
    }

    // Play and pause, position slider and times.
    component VideoControls: RowLayout {
        property bool dark: false
        spacing: Metrics.spaceM
        IconButton {
            objectName: "videoPauseButton"
            iconName: video.playing ? "pause" : "play"
            iconColor: parent.dark ? "white" : AuthoringTheme.text
            iconFilled: !video.playing
            iconSize: 20
            onClicked: video.playing ? player.pause() : player.play()
        }
        Slider {
            Layout.fillWidth: true
            from: 0
            to: QuestionMediaRules.sliderEnd(video.duration)
            value: Math.floor(video.position / 1000)
            Material.accent: AuthoringTheme.red
            onMoved: player.position = QuestionMediaRules.seekTarget(value)
        }
        Label {
            text: QuestionMediaRules.timeText(video.position) + " / " + QuestionMediaRules.timeText(video.duration)
            font.pixelSize: Metrics.fontXs
            color: parent.dark ? "white" : AuthoringTheme.textMuted
        }
    }
}
