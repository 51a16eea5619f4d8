pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

// Plays a question's audio from a local copy: a stored clip (url) is downloaded once with
// the session on the first play; a newly picked one (pickedSlot of the view model) is
// written as soon as the player shows. The full form has a slider and times; the compact
// form, for choices on a card, a thin progress bar.
Rectangle {
    id: audio

    property string url
    property string fileName
    property bool compact: false
    // -1 for the question's new attachment, 0 to 3 for a choice's; -2 for a stored clip.
    property int pickedSlot: -2
    property NewQuizSetQuestionsViewModel viewModel

    readonly property bool picked: pickedSlot >= -1
    readonly property url localUrl: picked ? pickedFile.localUrl : serverFile.localUrl
    readonly property bool loading: picked ? !pickedFile.ready : serverFile.loading
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState
    property int position: 0
    readonly property real duration: times.duration

    implicitHeight: compact ? 44 : fullForm.implicitHeight + 24
    radius: Metrics.radiusL
    color: AuthoringTheme.violetPale
    border.width: 1
    border.color: Metrics.tint(AuthoringTheme.violet, 0.25)

    function togglePlay(): void {
        if (playing) {
            player.pause()
            return
        }
        if (picked) {
            if (pickedFile.ready)
                play()
            return
        }
        if (serverFile.loading)
            return
        if (String(serverFile.localUrl) !== "")
            play()
        else
            serverFile.prepare()
    }

    function play(): void {
        if (player.source !== audio.localUrl)
            player.source = audio.localUrl
        player.play()
    }

    ServerMediaFile {
        id: serverFile
        url: audio.picked ? "" : audio.url
        fileName: audio.fileName
        timeout: 60000
        logName: "[_AudioPlayer]"
        onPrepared: ok => { if (ok) audio.play() }
    }

    DownloadProgressDialog { flow: serverFile.flow }

    PickedMediaFile {
        id: pickedFile
        viewModel: audio.picked ? audio.viewModel : null
        slot: audio.pickedSlot
        fileName: audio.fileName
    }

    // Another clip: what was playing stops and the new one is prepared afresh.
    onLocalUrlChanged: {
        player.stop()
        player.source = ""
        position = 0
    }

    MediaPlayer {
        id: player
        objectName: "questionAudioPlayer"
        audioOutput: AudioOutput {}
        onMediaStatusChanged: if (mediaStatus === MediaPlayer.EndOfMedia) audio.position = 0
        onErrorOccurred: (error, message) => { if (!audio.picked) console.debug("[_AudioPlayer] Error:", message) }
    }

    MediaTimes {
        id: times
        player: player
        onPositionChanged: audio.position = times.position
    }

    component PlayButton: AbstractButton {
        id: button
        property int size: 40
        property bool ready: true
        implicitWidth: size
        implicitHeight: size
        enabled: ready || !audio.picked
        onClicked: audio.togglePlay()
        background: Rectangle {
            radius: button.size / 2
            color: audio.picked && !button.ready ? AuthoringTheme.hint : AuthoringTheme.violet
        }
        contentItem: Item {
            BusyIndicator {
                anchors.centerIn: parent
                width: button.size * 0.7
                height: width
                visible: audio.loading
                running: visible
                Material.accent: "white"
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !audio.loading
                width: button.size * 0.5
                height: width
                name: audio.playing ? "pause" : "play"
                filled: !audio.playing
                color: "white"
            }
        }
    }

    ColumnLayout {
        id: fullForm
        visible: !audio.compact
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Metrics.spaceL
        spacing: Metrics.spaceM

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceS
            AppIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                name: "audio"
                color: AuthoringTheme.violet
            }
            Label {
                objectName: "audioName"
                Layout.fillWidth: true
                text: audio.fileName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Metrics.fontSm
                font.weight: Font.DemiBold
                color: AuthoringTheme.text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceMl
            PlayButton {
                objectName: "audioPlayButton"
                ready: !audio.picked || pickedFile.ready
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Slider {
                    id: slider
                    objectName: "audioSlider"
                    Layout.fillWidth: true
                    from: 0
                    to: QuestionMediaRules.sliderEnd(audio.duration)
                    value: Math.floor(audio.position / 1000)
                    stepSize: 0
                    Material.accent: AuthoringTheme.violet
                    onMoved: player.position = QuestionMediaRules.seekTarget(value)
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "audioPosition"
                        text: QuestionMediaRules.timeText(audio.position)
                        font.pixelSize: Metrics.fontXs
                        color: AuthoringTheme.textMuted
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "audioDuration"
                        text: QuestionMediaRules.timeText(audio.duration)
                        font.pixelSize: Metrics.fontXs
                        color: AuthoringTheme.textMuted
                    }
                }
            }
        }
    }

    RowLayout {
        visible: audio.compact
        anchors.fill: parent
        anchors.margins: Metrics.spaceM
        spacing: Metrics.spaceM
        PlayButton {
            objectName: "audioPlayButtonCompact"
            size: 28
            ready: !audio.picked || pickedFile.ready
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceXs
            Label {
                Layout.fillWidth: true
                text: audio.fileName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Metrics.fontS
                color: AuthoringTheme.text
            }
            Rectangle {
                objectName: "audioProgress"
                Layout.fillWidth: true
                Layout.preferredHeight: 3
                radius: 1.5
                color: Metrics.tint(AuthoringTheme.violet, 0.2)
                Rectangle {
                    width: parent.width * QuestionMediaRules.progress(audio.position, audio.duration)
                    height: parent.height
                    radius: parent.radius
                    color: AuthoringTheme.violet
                }
            }
        }
    }
}
