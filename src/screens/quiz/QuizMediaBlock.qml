import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Qt5Compat.GraphicalEffects
import Ovik

// Not `ComponentBehavior: Bound`: Qt 6.4 refuses to make a bound component from a
// Loader inside an inline component, which the pieces need. Without the pragma qmllint
// cannot tell in which context the pieces run, so it is told not to check their reads of
// the block's ids.
// The media of a question or a choice on the question page, by the file's kind. Only
// the piece for that kind is made, and none for a block without a file: a block
// without a video holds no player.
Item {
    id: block
    required property QuizQuestionPageState pageState
    required property bool isAdmin
    property string path
    readonly property int kind: path === "" ? -1 : block.pageState.mediaKind(path)

    // A picture was tapped; the page shows it zoomable over the window.
    signal pictureOpened(url source)
    implicitHeight: piece.item ? (piece.item as Item).implicitHeight : 0

    // Sized by its piece, which takes the block's width.
    Loader {
        id: piece
        active: block.kind >= 0
        sourceComponent: block.kind === QuizQuestionPageState.Picture ? pictureComponent
                       : block.kind === QuizQuestionPageState.Video ? videoComponent
                       : block.kind === QuizQuestionPageState.Sound ? soundComponent
                       : otherComponent
    }

    // The loader's pieces read this file's ids: Qt 6.4's Loader cannot make a component of a
    // file marked ComponentBehavior: Bound, and its qmllint calls these reads unqualified.
    // qmllint disable unqualified
    Component {
        id: pictureComponent
        QuizPicture { path: block.path; widthAllowed: block.width }
    }
    Component {
        id: soundComponent
        SoundRow { path: block.path; width: block.width }
    }
    Component {
        id: videoComponent
        InlineVideo { path: block.path; width: block.width }
    }
    Component {
        id: otherComponent
        OtherFile { path: block.path; availableWidth: block.width }
    }

    // A picture 180 pixels high; a tap, Return or Space opens it zoomable over the window.
    component QuizPicture: CardButton {
        id: picture
        property string path
        property real widthAllowed
        objectName: "pictureButton"
        text: block.pageState.fileName(picture.path)
        focusRadius: Metrics.radiusXs
        onActivated: block.pictureOpened(block.pageState.mediaSource(picture.path))
        // Width over height of the loaded picture; a square until it has loaded.
        readonly property real ratio: image.status === Image.Ready && image.implicitHeight > 0
                                      ? image.implicitWidth / image.implicitHeight : 1
        // 180 high, narrower boxes scale it down whole.
        width: Math.min(widthAllowed, 180 * ratio)
        implicitHeight: width / ratio
        height: implicitHeight
        Image {
            id: image
            objectName: "pictureImage"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            source: block.pageState.mediaSource(picture.path)
            asynchronous: true
            // Decoded at the height it is shown (twice over for sharp scaling), not at
            // the size of the file.
            sourceSize.height: 360
            layer.enabled: status === Image.Ready
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: image.width; height: image.height; radius: Metrics.radiusXs }
            }
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: image.status === Image.Loading
            running: visible
        }
        AppIcon {
            anchors.centerIn: parent
            visible: image.status === Image.Error
            width: 48
            height: 48
            name: "imageOff"
            color: QuizTheme.textMuted
        }
    }

    // A sound: once for a learner (then a green check), pause and seeks for an
    // administrator.
    component SoundRow: Flow {
        id: sound
        property string path
        spacing: Metrics.spaceM
        readonly property bool playingThis: block.pageState.audioPlaying && block.pageState.playingFile === sound.path
        readonly property bool done: block.pageState.currentDisplay > 0 && block.pageState.isDone(sound.path)
        IconButton {
            objectName: "playAudioButton"
            width: 40
            height: 40
            enabled: !sound.done
            onClicked: block.pageState.playAudio(sound.path)
            iconName: sound.done ? "check" : sound.playingThis ? "pause" : "play"
            iconFilled: iconName === "play"
            iconStrokeWidth: sound.done ? 3 : 2
            iconColor: sound.done ? QuizTheme.tileAnswered : QuizTheme.textSecondary
        }
        SeekButton {
            visible: block.isAdmin && sound.playingThis
            iconName: "rewind"
            onClicked: block.pageState.rewindAudio()
        }
        SeekButton {
            visible: block.isAdmin && sound.playingThis
            iconName: "forward"
            onClicked: block.pageState.fastForwardAudio()
        }
        Label {
            id: soundName
            height: 40
            verticalAlignment: Text.AlignVCenter
            text: block.pageState.fileName(sound.path)
            textFormat: Text.PlainText
            font.pixelSize: Metrics.fontS
            color: sound.done ? QuizTheme.textMuted : QuizTheme.textPrimary
        }
    }

    // Any other file: its name on a chip.
    component OtherFile: Rectangle {
        id: other
        property string path
        property real availableWidth
        implicitWidth: Math.min(availableWidth, otherRow.implicitWidth + 16)
        implicitHeight: otherRow.implicitHeight + 8
        width: implicitWidth
        radius: Metrics.radiusS
        color: QuizTheme.questionBox
        border.color: QuizTheme.questionBoxBorder
        RowLayout {
            id: otherRow
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceM
            anchors.rightMargin: Metrics.spaceM
            spacing: Metrics.spaceXs
            AppIcon { implicitWidth: 16; implicitHeight: 16; name: "attach"; color: QuizTheme.tileAttended }
            Label {
                Layout.fillWidth: true
                text: block.pageState.fileName(other.path)
                textFormat: Text.PlainText
                font.pixelSize: Metrics.fontS
                elide: Text.ElideRight
            }
        }
    }

    component SeekButton: IconButton {
        width: 40
        height: 40
        iconSize: 20
        iconColor: QuizTheme.textSecondary
    }

    // A video in a 16:9 box with its controls below. A learner starts it once (and may
    // pause and resume it); the full-screen button opens it on a page of its own. The
    // box (with its player) exists only for a block that holds a video. The player comes
    // from QuizVideoPipelines once the page has drawn its first frame, behind the
    // placeholder that shows until the video plays: the first one of a window takes a
    // while to make. While the box is hidden (its page covered or leaving) the player waits
    // in the window, kept for this box.
    component InlineVideo: Rectangle {
        id: box
        objectName: "inlineVideo"
        property string path
        property bool started: false
        property QuizVideoPipeline pipeline: null
        readonly property MediaPlayer player: pipeline ? pipeline.player : null
        readonly property bool initialized: controls.initialized
        readonly property bool playing: controls.playing

        // Another question reuses the box: its player starts over.
        onPathChanged: {
            if (player) {
                player.stop()
                player.source = ""
            }
            started = false
        }

        function initAndPlay(): void {
            if (started) {
                playing ? player.pause() : player.play()
                return
            }
            // A tap before the first frame (hardly possible) takes the player at once.
            takePipeline()
            if (!player || !block.pageState.startVideo(path))
                return
            started = true
            player.source = block.pageState.mediaSource(path)
            player.play()
        }

        function takePipeline(): void {
            if (!pipeline)
                pipeline = QuizVideoPipelines.take(area) as QuizVideoPipeline
        }

        onVisibleChanged: {
            if (visible) {
                if (!pipeline)
                    pipeline = QuizVideoPipelines.takeKept(area) as QuizVideoPipeline
            } else if (pipeline) {
                QuizVideoPipelines.giveBack(pipeline)
                pipeline = null
            }
        }

        function openFullScreen(): void {
            // One sound track at a time: the box waits while the page plays.
            if (playing)
                player.pause()
            block.pageState.noteFullScreenVideo(path)
            Navigation.push(block, "QuizVideoPage", {
                source: block.pageState.mediaSource(path),
                videoTitle: block.pageState.fileName(path),
                isAdmin: block.isAdmin
            })
        }

        implicitHeight: area.height + controlsBar.height
        color: QuizTheme.onLight
        border.color: QuizTheme.videoBorder
        radius: Metrics.radiusS
        clip: true

        Item {
            id: area
            objectName: "videoArea"
            width: parent.width
            height: width * 9 / 16
            Binding {
                target: box.pipeline
                when: box.pipeline !== null
                property: "shown"
                value: box.initialized
            }
            Connections {
                target: box.pipeline || !box.visible ? null : box.Window.window
                function onFrameSwapped() { box.takePipeline() }
            }
            Rectangle {
                anchors.fill: parent
                visible: !box.initialized
                color: QuizTheme.videoPlaceholder
                radius: Metrics.radiusS
                Rectangle {
                    objectName: "videoPlaceholderMark"
                    readonly property bool done: block.pageState.currentDisplay > 0 && block.pageState.isDone(box.path)
                    anchors.centerIn: parent
                    width: 52
                    height: 52
                    radius: 26
                    color: done ? QuizTheme.tileAnswered : QuizTheme.placeholderMark
                    AppIcon {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        name: parent.done ? "check" : "play"
                        filled: !parent.done
                        strokeWidth: parent.done ? 3 : 2
                        color: parent.done ? QuizTheme.onDark : QuizTheme.textPrimary
                    }
                }
            }
            // The picture's own press starts or pauses, as Return and Space on it do; it
            // lies under the full-screen button, which takes its own presses whole.
            CardButton {
                objectName: "videoTapArea"
                anchors.fill: parent
                text: box.playing ? "Pause video" : "Play video"
                focusRadius: Metrics.radiusS
                onActivated: box.initAndPlay()
            }
            IconButton {
                objectName: "fullScreenButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Metrics.spaceS
                width: 28
                height: 28
                iconName: "fullscreen"
                iconSize: 20
                iconColor: QuizTheme.onDark
                background: Rectangle { radius: Metrics.radiusXs; color: QuizTheme.overlayButton }
                onClicked: box.openFullScreen()
            }
        }

        Rectangle {
            id: controlsBar
            y: area.height
            width: parent.width
            height: 32
            color: QuizTheme.videoControls
            QuizVideoControls {
                id: controls
                anchors.fill: parent
                player: box.player
                isAdmin: block.isAdmin
                title: block.pageState.fileName(box.path)
                iconSize: 20
                textSize: 10
                onPlayPauseRequested: box.initAndPlay()
            }
        }
    }
    // qmllint enable unqualified
}
