import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Qt5Compat.GraphicalEffects
import Ovik

// Not `ComponentBehavior: Bound`: Qt 6.4 refuses to make a bound component from a
// Loader inside an inline component, which the media blocks need.
// One visit to the questions: the question and its passage on the left, the four
// choices on the right, and the moves between numbers. While a learner's sound plays
// the page cannot be left.
Page {
    id: page
    objectName: "QuizQuestionPage"

    required property int initialDisplay
    required property string quizSetName
    required property bool isAdmin
    required property QuizTimer timer
    required property UserQuizViewModel viewModel

    readonly property int baseSize: question.baseTextSize(width)
    // The administrator's pen over the two panels; turning it off wipes the strokes.
    property bool drawingMode: false
    signal clearDrawing()

    onDrawingModeChanged: if (!drawingMode) clearDrawing()

    // The window's back action asks here first; false keeps the page.
    function requestBack(): bool {
        return question.requestBack()
    }

    QuizQuestionPageState {
        id: question
        viewModel: page.viewModel
        isAdmin: page.isAdmin
        quizSetName: page.quizSetName
        onMessage: text => snackBar.show(text, false, 4000)
    }

    SnackBar { id: snackBar }

    header: ToolBar {
        implicitHeight: 30
        topPadding: 0
        bottomPadding: 0
        background: Rectangle { color: QuizTheme.questionBar }
        RowLayout {
            anchors.fill: parent
            spacing: 4
            IconButton {
                objectName: "titleBackButton"
                Layout.preferredHeight: 30
                enabled: question.canGoPrevious
                opacity: enabled ? 1 : 0.3
                onClicked: question.previous()
                iconName: "back"
                iconColor: QuizTheme.textPrimary
            }
            Label {
                objectName: "title"
                Layout.maximumWidth: page.width * 0.4
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
                text: question.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: QuizTheme.textPrimary
                font.bold: true
                font.pixelSize: Math.max(1, page.width * 0.015)
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Label {
                    objectName: "contactLine"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, page.width * 0.3, parent.width)
                    visible: question.showsContactLine(page.width, page.height)
                    text: question.contactLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    color: QuizTheme.textPrimary
                    font.bold: true
                    font.pixelSize: Math.max(1, page.width * 0.012)
                }
            }
            Rectangle {
                Layout.rightMargin: QuizTheme.spacing
                implicitWidth: timeText.implicitWidth + 12
                implicitHeight: timeText.implicitHeight + 4
                radius: 4
                color: QuizTheme.error
                Label {
                    id: timeText
                    objectName: "timeText"
                    anchors.centerIn: parent
                    text: page.timer ? page.timer.formatted : ""
                    color: QuizTheme.onDark
                    font.bold: true
                    font.pixelSize: Math.max(1, page.width * 0.015)
                }
            }
        }
    }

    footer: Rectangle {
        implicitHeight: 50
        color: QuizTheme.surface
        // A faint shadow along the top edge.
        Rectangle {
            anchors.bottom: parent.top
            width: parent.width
            height: 3
            gradient: Gradient {
                GradientStop { position: 0; color: QuizTheme.clear }
                GradientStop { position: 1; color: QuizTheme.edgeShadow }
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: QuizTheme.spacing
            anchors.rightMargin: QuizTheme.spacing
            // The buttons and their shadows are drawn once into a texture, not again at
            // every tick of the countdown.
            layer.enabled: true
            NavButton {
                objectName: "previousButton"
                Layout.minimumWidth: page.width * 0.12
                text: "Previous"
                enabled: question.canGoPrevious
                tint: QuizTheme.tileAttended
                onClicked: question.previous()
            }
            Item { Layout.fillWidth: true }
            NavButton {
                objectName: "goToQuestionsButton"
                Layout.minimumWidth: page.width * 0.15
                text: "Go to Questions"
                enabled: question.canLeave
                tint: QuizTheme.submit
                onClicked: {
                    question.goToQuestions()
                    Navigation.pop(page)
                }
            }
            Item { Layout.fillWidth: true }
            NavButton {
                objectName: "nextButton"
                Layout.minimumWidth: page.width * 0.12
                text: "Next"
                enabled: question.canGoNext
                tint: question.currentDisplay >= question.numberedCount ? QuizTheme.tileNotVisited : QuizTheme.tileAttended
                onClicked: question.next()
            }
        }
    }

    // The question with its media and passage on the left, the choices on the right.
    // Kept as one cached texture while nothing in it changes, so that the countdown's
    // tick redraws the title bar's time and not the whole page.
    RowLayout {
        objectName: "questionBody"
        layer.enabled: true
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.leftMargin: QuizTheme.spacing
        anchors.rightMargin: QuizTheme.spacing
        anchors.bottomMargin: 8
        spacing: QuizTheme.spacing

        Panel {
            objectName: "questionPanel"
            tint: QuizTheme.surface
            padding: 8
            ColumnLayout {
                width: parent.width
                spacing: 8
                Rectangle {
                    objectName: "questionBox"
                    Layout.fillWidth: true
                    implicitHeight: questionText.implicitHeight + 16
                    color: QuizTheme.questionBox
                    border.color: QuizTheme.questionBoxBorder
                    radius: 4
                    StyledText {
                        id: questionText
                        objectName: "questionText"
                        x: 8
                        y: 8
                        width: parent.width - 16
                        text: question.currentDisplay > 0 ? question.questionHtml() : ""
                    }
                }
                Rectangle {
                    objectName: "questionMediaBox"
                    readonly property string file: question.currentDisplay > 0 ? question.questionFile() : ""
                    visible: file !== ""
                    Layout.fillWidth: true
                    implicitHeight: media.implicitHeight + 16
                    color: QuizTheme.mediaBox
                    border.color: QuizTheme.mediaBoxBorder
                    radius: 4
                    MediaBlock {
                        id: media
                        x: 8
                        y: 8
                        width: parent.width - 16
                        path: parent.file
                    }
                }
                Rectangle {
                    objectName: "passageBox"
                    readonly property string html: question.currentDisplay > 0 ? question.passageHtml() : ""
                    visible: html !== ""
                    Layout.fillWidth: true
                    implicitHeight: passage.implicitHeight + 16
                    color: QuizTheme.passageBox
                    border.color: QuizTheme.passageBoxBorder
                    radius: 4
                    StyledText {
                        id: passage
                        x: 8
                        y: 8
                        width: parent.width - 16
                        text: parent.html
                    }
                }
            }
        }

        Panel {
            objectName: "choicesPanel"
            tint: QuizTheme.panelTint
            padding: QuizTheme.spacing
            ColumnLayout {
                width: parent.width
                spacing: QuizTheme.spacing
                Repeater {
                    model: ["A", "B", "C", "D"]
                    delegate: ChoiceTile {}
                }
            }
        }
    }

    // The administrator's pen, at the bottom right.
    Column {
        visible: page.isAdmin
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: QuizTheme.spacing + 4
        anchors.bottomMargin: QuizTheme.spacing + 4
        spacing: 8
        RoundButton {
            objectName: "drawingButton"
            width: 40
            height: 40
            Material.background: QuizTheme.surface
            ToolTip.visible: hovered
            ToolTip.text: page.drawingMode ? "Exit Drawing" : "Enter Drawing"
            onClicked: page.drawingMode = !page.drawingMode
            AppIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: page.drawingMode ? "editOff" : "edit"
                color: QuizTheme.drawing
            }
        }
        RoundButton {
            objectName: "clearDrawingButton"
            visible: page.drawingMode
            width: 40
            height: 40
            Material.background: QuizTheme.surface
            ToolTip.visible: hovered
            ToolTip.text: "Clear Drawing"
            onClicked: page.clearDrawing()
            AppIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: "close"
            }
        }
    }

    // A number without a question waits behind a veil.
    Rectangle {
        objectName: "loadingVeil"
        anchors.fill: parent
        visible: !question.hasQuestion
        color: QuizTheme.textSecondary
        Column {
            anchors.centerIn: parent
            spacing: 16
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.parent.visible
                Material.accent: QuizTheme.onDark
            }
            Label {
                text: "Loading question..."
                color: QuizTheme.onDark
                font.pixelSize: 16
            }
        }
    }

    // A scrolling card with the faint logo behind its content.
    component Panel: Rectangle {
        id: panel
        default property alias content: body.data
        property color tint: QuizTheme.surface
        property int padding: 8

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        radius: 4
        color: QuizTheme.surface
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: panel.tint
        }
        Image {
            anchors.fill: parent
            source: "qrc:/qt/qml/Ovik/assets/ovik.jpg"
            fillMode: Image.PreserveAspectCrop
            // A faint backdrop needs no more pixels than it covers.
            sourceSize.width: 360
            asynchronous: true
            opacity: 0.05
        }
        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: panel.padding
            contentWidth: width
            contentHeight: body.childrenRect.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Item {
                id: body
                width: flick.width
            }
        }
        DrawingLayer {
            anchors.fill: parent
            visible: page.drawingMode
        }
    }

    // Red strokes fixed over a panel: a drag adds points, its end breaks the line. Taps
    // pass to the panel beneath, so choices still answer while drawing.
    component DrawingLayer: Item {
        id: layer
        objectName: "drawingLayer"
        // Points in the layer's coordinates; null ends a stroke.
        property var points: []

        function add(point: var): void {
            points.push(point)
            canvas.requestPaint()
        }

        Connections {
            target: page
            function onClearDrawing(): void {
                layer.points = []
                canvas.requestPaint()
            }
        }

        Canvas {
            id: canvas
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                ctx.clearRect(0, 0, width, height)
                ctx.strokeStyle = QuizTheme.drawing
                ctx.lineWidth = 2
                ctx.lineCap = "round"
                ctx.beginPath()
                const pts = layer.points
                for (let i = 1; i < pts.length; ++i) {
                    if (pts[i - 1] && pts[i]) {
                        ctx.moveTo(pts[i - 1].x, pts[i - 1].y)
                        ctx.lineTo(pts[i].x, pts[i].y)
                    }
                }
                ctx.stroke()
            }
        }

        DragHandler {
            target: null
            enabled: layer.visible
            onActiveChanged: {
                if (active)
                    layer.add(Qt.point(centroid.position.x, centroid.position.y))
                else
                    layer.add(null)
            }
            onCentroidChanged: if (active) layer.add(Qt.point(centroid.position.x, centroid.position.y))
        }
    }

    // Selectable rich text made by the page state (already escaped).
    component StyledText: TextEdit {
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: QuizTheme.textPrimary
        selectionColor: QuizTheme.choiceSelectedBorder
        font.pixelSize: page.baseSize
    }

    // One choice: its number in a circle, its formatted text and its media. A tap
    // anywhere on it answers, except on the media's own controls.
    component ChoiceTile: Item {
        id: tile
        required property string modelData
        required property int index
        readonly property bool selected: question.selectedLetter === modelData
        readonly property string file: question.currentDisplay > 0 ? question.choiceFile(modelData) : ""

        objectName: "choice" + modelData
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight

        // A soft shadow under the box.
        Rectangle {
            anchors.fill: box
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: 8
            color: QuizTheme.tileShadow
        }
        Rectangle {
            id: box
            width: parent.width
            implicitHeight: content.implicitHeight + 24
            radius: 8
            border.width: 2
            color: tile.selected ? QuizTheme.choiceSelected : QuizTheme.surface
            border.color: tile.selected ? QuizTheme.choiceSelectedBorder : QuizTheme.choiceBorder

            // A tap anywhere on the tile answers, except on its media, whose own
            // controls take it. The text answers through its own handler below, so that
            // a drag over it still selects it.
            TapHandler {
                objectName: "choiceTap"
                onTapped: {
                    const onMedia = choiceMedia.visible
                        && choiceMedia.contains(choiceMedia.mapFromItem(box, point.position))
                    if (!onMedia)
                        question.selectAnswer(tile.modelData)
                }
            }

            ColumnLayout {
                id: content
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: QuizTheme.spacing
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 30
                        implicitHeight: 30
                        radius: 15
                        border.width: 2
                        color: tile.selected ? QuizTheme.tileAttended : QuizTheme.numberCircle
                        border.color: tile.selected ? QuizTheme.tileAttended : QuizTheme.numberCircleBorder
                        Label {
                            anchors.centerIn: parent
                            text: tile.index + 1
                            font.bold: true
                            font.pixelSize: page.baseSize * 0.8
                            color: tile.selected ? QuizTheme.onDark : QuizTheme.textSecondary
                        }
                        Rectangle {
                            visible: tile.selected
                            anchors.centerIn: parent
                            width: 12
                            height: 12
                            radius: 6
                            color: QuizTheme.surface
                            AppIcon {
                                anchors.centerIn: parent
                                width: 10
                                height: 10
                                strokeWidth: 3
                                name: "check"
                                color: QuizTheme.tileAttended
                            }
                        }
                    }
                    StyledText {
                        id: choiceText
                        objectName: "choiceText" + (tile.index + 1)
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: question.currentDisplay > 0 ? question.choiceHtml(tile.modelData) : ""
                        visible: text !== ""
                        TapHandler { onTapped: question.selectAnswer(tile.modelData) }
                    }
                    Item { Layout.fillWidth: true; visible: !choiceText.visible }
                }
                MediaBlock {
                    id: choiceMedia
                    Layout.fillWidth: true
                    visible: tile.file !== ""
                    path: tile.file
                }
            }
        }
    }

    // The media of a question or a choice, by the file's kind. Only the piece for that
    // kind is made, and none for a block without a file: a block without a video holds
    // no player.
    component MediaBlock: Item {
        id: block
        property string path
        readonly property int kind: path === "" ? -1 : question.mediaKind(path)

        implicitHeight: piece.item ? piece.item.implicitHeight : 0

        // Sized by its piece, which takes the block's width.
        Loader {
            id: piece
            active: block.kind >= 0
            sourceComponent: block.kind === QuizQuestionPageState.Picture ? pictureComponent
                           : block.kind === QuizQuestionPageState.Video ? videoComponent
                           : block.kind === QuizQuestionPageState.Sound ? soundComponent
                           : otherComponent
        }

        Component {
            id: pictureComponent
            QuizPicture { path: block.path; availableWidth: block.width }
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
    }

    // A picture 180 pixels high; a tap opens it zoomable over the window.
    component QuizPicture: Item {
        id: picture
        property string path
        property real availableWidth
        // Width over height of the loaded picture; a square until it has loaded.
        readonly property real ratio: image.status === Image.Ready && image.implicitHeight > 0
                                      ? image.implicitWidth / image.implicitHeight : 1
        // 180 high, narrower boxes scale it down whole.
        width: Math.min(availableWidth, 180 * ratio)
        implicitHeight: width / ratio
        height: implicitHeight
        Image {
            id: image
            objectName: "pictureImage"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            source: question.mediaSource(picture.path)
            asynchronous: true
            // Decoded at the height it is shown (twice over for sharp scaling), not at
            // the size of the file.
            sourceSize.height: 360
            layer.enabled: status === Image.Ready
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: image.width; height: image.height; radius: 4 }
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
        TapHandler { onTapped: zoom.show(question.mediaSource(picture.path)) }
    }

    // A sound: once for a learner (then a green check), pause and seeks for an
    // administrator.
    component SoundRow: Flow {
        id: sound
        property string path
        spacing: 8
        readonly property bool playingThis: question.audioPlaying && question.playingFile === sound.path
        readonly property bool done: question.currentDisplay > 0 && question.isDone(sound.path)
        IconButton {
            objectName: "playAudioButton"
            width: 40
            height: 40
            enabled: !sound.done
            onClicked: question.playAudio(sound.path)
            iconName: sound.done ? "check" : sound.playingThis ? "pause" : "play"
            iconFilled: iconName === "play"
            iconStrokeWidth: sound.done ? 3 : 2
            iconColor: sound.done ? QuizTheme.tileAnswered : QuizTheme.textSecondary
        }
        SeekButton {
            visible: page.isAdmin && sound.playingThis
            iconName: "rewind"
            onClicked: question.rewindAudio()
        }
        SeekButton {
            visible: page.isAdmin && sound.playingThis
            iconName: "forward"
            onClicked: question.fastForwardAudio()
        }
        Label {
            height: 40
            verticalAlignment: Text.AlignVCenter
            text: question.fileName(sound.path)
            textFormat: Text.PlainText
            font.pixelSize: 12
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
        radius: 6
        color: QuizTheme.questionBox
        border.color: QuizTheme.questionBoxBorder
        RowLayout {
            id: otherRow
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 4
            AppIcon { implicitWidth: 16; implicitHeight: 16; name: "attach"; color: QuizTheme.tileAttended }
            Label {
                Layout.fillWidth: true
                text: question.fileName(other.path)
                textFormat: Text.PlainText
                font.pixelSize: 12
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
    // box (with its player) exists only for a block that holds a video.
    component InlineVideo: Rectangle {
        id: box
        objectName: "inlineVideo"
        property string path
        property bool started: false
        readonly property MediaPlayer player: mediaPlayer
        readonly property bool initialized: controls.initialized
        readonly property bool playing: controls.playing

        // Another question reuses the box: its player starts over.
        onPathChanged: {
            mediaPlayer.stop()
            mediaPlayer.source = ""
            started = false
        }

        function initAndPlay(): void {
            if (started) {
                playing ? player.pause() : player.play()
                return
            }
            if (!question.startVideo(path))
                return
            started = true
            mediaPlayer.source = question.mediaSource(path)
            mediaPlayer.play()
        }

        function openFullScreen(): void {
            // One sound track at a time: the box waits while the page plays.
            if (playing)
                player.pause()
            question.noteFullScreenVideo(path)
            Navigation.push(page, "QuizVideoPage", {
                source: question.mediaSource(path),
                videoTitle: question.fileName(path),
                isAdmin: page.isAdmin
            })
        }

        implicitHeight: area.height + controlsBar.height
        color: QuizTheme.onLight
        border.color: QuizTheme.videoBorder
        radius: 6
        clip: true

        Item {
            id: area
            objectName: "videoArea"
            width: parent.width
            height: width * 9 / 16
            MediaPlayer {
                id: mediaPlayer
                objectName: "inlineVideoPlayer"
                videoOutput: output
                audioOutput: AudioOutput {}
            }
            VideoOutput {
                id: output
                anchors.fill: parent
                visible: box.initialized
            }
            Rectangle {
                anchors.fill: parent
                visible: !box.initialized
                color: QuizTheme.videoPlaceholder
                radius: 6
                Rectangle {
                    objectName: "videoPlaceholderMark"
                    readonly property bool done: question.currentDisplay > 0 && question.isDone(box.path)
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
            // The picture's own tap starts or pauses; it lies under the full-screen
            // button, which takes its own taps whole.
            Item {
                objectName: "videoTapArea"
                anchors.fill: parent
                TapHandler { onTapped: box.initAndPlay() }
            }
            IconButton {
                objectName: "fullScreenButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 6
                width: 28
                height: 28
                iconName: "fullscreen"
                iconSize: 20
                iconColor: QuizTheme.onDark
                background: Rectangle { radius: 4; color: QuizTheme.overlayButton }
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
                isAdmin: page.isAdmin
                title: question.fileName(box.path)
                iconSize: 20
                textSize: 10
                onPlayPauseRequested: box.initAndPlay()
            }
        }
    }

    QuizPictureViewer { id: zoom }

    component NavButton: Button {
        id: nav
        property color tint
        implicitHeight: 34
        topInset: 0
        bottomInset: 0
        highlighted: true
        Material.accent: tint
        font.pixelSize: Math.max(1, page.width * 0.014)
    }

    Component.onCompleted: question.open(page.initialDisplay)
    Component.onDestruction: question.leave()
}
