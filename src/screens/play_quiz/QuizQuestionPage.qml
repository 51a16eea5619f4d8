pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Ovik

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
        background: Rectangle { color: QuizTheme.accent }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "titleBackButton"
                Layout.preferredHeight: 30
                enabled: question.canGoPrevious
                onClicked: question.previous()
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: "back"
                        color: "white"
                        opacity: parent.parent.enabled ? 1 : 0.4
                    }
                }
            }
            Label {
                objectName: "title"
                Layout.maximumWidth: page.width * 0.4
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
                text: question.title
                elide: Text.ElideRight
                color: "white"
                font.bold: true
                font.pixelSize: Math.max(1, page.width * 0.015)
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "timeText"
                Layout.rightMargin: QuizTheme.spacing
                text: "Time: " + (page.timer ? page.timer.formatted : "")
                color: "white"
                font.bold: true
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.leftMargin: QuizTheme.spacing
        anchors.rightMargin: QuizTheme.spacing
        anchors.bottomMargin: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: QuizTheme.spacing

            Panel {
                objectName: "questionPanel"
                tint: "white"
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    StyledText {
                        objectName: "questionText"
                        Layout.fillWidth: true
                        text: question.currentDisplay > 0 ? question.questionHtml() : ""
                        font.pixelSize: page.baseSize
                    }
                    Rectangle {
                        objectName: "questionMediaBox"
                        readonly property string file: question.currentDisplay > 0 ? question.questionFile() : ""
                        visible: file !== ""
                        Layout.fillWidth: true
                        implicitHeight: media.implicitHeight + 16
                        color: "#FAFAFA"
                        border.color: "#BDBDBD"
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
                        color: "#FFF8E1"
                        border.color: "#FFB300"
                        radius: 4
                        StyledText {
                            id: passage
                            x: 8
                            y: 8
                            width: parent.width - 16
                            text: parent.html
                            font.pixelSize: page.baseSize
                        }
                    }
                }
            }

            Panel {
                objectName: "choicesPanel"
                tint: Qt.rgba(1, 1, 1, 0.9)
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: ["A", "B", "C", "D"]
                        delegate: ChoiceTile {}
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: QuizTheme.spacing
            Button {
                objectName: "previousButton"
                Layout.minimumWidth: page.width * 0.12
                text: "Previous"
                enabled: question.canGoPrevious
                highlighted: true
                Material.accent: QuizTheme.tileAttended
                onClicked: question.previous()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "goToQuestionsButton"
                Layout.minimumWidth: page.width * 0.15
                text: "Go to Questions"
                enabled: question.canLeave
                highlighted: true
                Material.accent: QuizTheme.submit
                onClicked: {
                    question.goToQuestions()
                    Navigation.pop(page)
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "nextButton"
                Layout.minimumWidth: page.width * 0.12
                text: "Next"
                enabled: question.canGoNext
                highlighted: true
                Material.accent: question.currentDisplay >= question.numberedCount
                                 ? QuizTheme.tileNotVisited : QuizTheme.tileAttended
                onClicked: question.next()
            }
        }
    }

    Column {
        visible: page.isAdmin
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: QuizTheme.spacing
        anchors.bottomMargin: 60
        spacing: 8
        RoundButton {
            objectName: "drawingButton"
            width: 40
            height: 40
            ToolTip.visible: hovered
            ToolTip.text: page.drawingMode ? "Exit Drawing" : "Enter Drawing"
            onClicked: page.drawingMode = !page.drawingMode
            AppIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: page.drawingMode ? "close" : "edit"
            }
        }
        RoundButton {
            objectName: "clearDrawingButton"
            visible: page.drawingMode
            width: 40
            height: 40
            ToolTip.visible: hovered
            ToolTip.text: "Clear Drawing"
            onClicked: page.clearDrawing()
            AppIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: "delete"
            }
        }
    }

    // A number without a question waits behind a veil.
    Rectangle {
        objectName: "loadingVeil"
        anchors.fill: parent
        visible: !question.hasQuestion
        color: Qt.rgba(0, 0, 0, 0.54)
        Column {
            anchors.centerIn: parent
            spacing: 16
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.parent.visible
                Material.accent: "white"
            }
            Label {
                text: "Loading question..."
                color: "white"
                font.pixelSize: 16
            }
        }
    }

    // A scrolling card with the faint logo behind its content.
    component Panel: Rectangle {
        id: panel
        default property alias content: body.data
        property color tint: "white"

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        radius: 4
        color: tint
        clip: true

        Image {
            anchors.fill: parent
            source: "qrc:/qt/qml/Ovik/assets/ovik.jpg"
            fillMode: Image.PreserveAspectCrop
            opacity: 0.05
        }
        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: QuizTheme.spacing
            contentWidth: width
            contentHeight: body.childrenRect.height
            clip: true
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
        color: "#212121"
    }

    // One choice: its number in a circle and its formatted text; a tap answers.
    component ChoiceTile: Rectangle {
        id: tile
        required property string modelData
        required property int index
        readonly property bool selected: question.selectedLetter === modelData
        readonly property string file: question.currentDisplay > 0 ? question.choiceFile(modelData) : ""

        objectName: "choice" + modelData
        Layout.fillWidth: true
        implicitHeight: Math.max(46, tileRow.implicitHeight + 16)
        radius: 8
        color: selected ? Qt.rgba(0.12, 0.53, 0.9, 0.08) : "white"
        border.color: selected ? QuizTheme.tileAttended : "#E0E0E0"

        RowLayout {
            id: tileRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 8
            spacing: QuizTheme.spacing
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 30
                implicitHeight: 30
                radius: 15
                border.width: 2
                color: tile.selected ? QuizTheme.tileAttended : "#EEEEEE"
                border.color: tile.selected ? QuizTheme.tileAttended : "#BDBDBD"
                Label {
                    anchors.centerIn: parent
                    text: tile.index + 1
                    font.bold: true
                    font.pixelSize: page.baseSize * 0.8
                    color: tile.selected ? "white" : Qt.rgba(0, 0, 0, 0.54)
                }
                Rectangle {
                    visible: tile.selected
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: -2
                    width: 12
                    height: 12
                    radius: 6
                    color: "white"
                    AppIcon {
                        anchors.centerIn: parent
                        width: 10
                        height: 10
                        name: "check"
                        color: QuizTheme.tileAttended
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                StyledText {
                    objectName: "choiceText" + (tile.index + 1)
                    Layout.fillWidth: true
                    text: question.currentDisplay > 0 ? question.choiceHtml(tile.modelData) : ""
                    font.pixelSize: page.baseSize
                    visible: text !== ""
                }
                MediaBlock {
                    Layout.fillWidth: true
                    visible: tile.file !== ""
                    path: tile.file
                }
            }
        }

        // Over the text, so that a tap anywhere on the tile answers (the choice text is
        // therefore not selectable, unlike the question's).
        MouseArea {
            objectName: "choiceArea"
            anchors.fill: parent
            onClicked: question.selectAnswer(tile.modelData)
        }
    }

    // The media of a question or a choice: a picture that opens zoomable, a sound with
    // the learner's once-only rule, or a video shown in place.
    component MediaBlock: Item {
        id: block
        property string path
        readonly property int kind: path === "" ? -1 : question.mediaKind(path)

        implicitHeight: kind === QuizQuestionPageState.Picture ? picture.height
                      : kind === QuizQuestionPageState.Video ? video.height
                      : soundRow.implicitHeight

        Image {
            id: picture
            visible: block.kind === QuizQuestionPageState.Picture
            width: parent.width
            height: visible && status === Image.Ready ? Math.min(320, width * sourceSize.height / Math.max(1, sourceSize.width)) : (visible ? 40 : 0)
            fillMode: Image.PreserveAspectFit
            source: visible ? question.mediaSource(block.path) : ""
            asynchronous: true
            TapHandler { onTapped: zoom.show(picture.source) }
        }

        RowLayout {
            id: soundRow
            visible: block.kind === QuizQuestionPageState.Sound || block.kind === QuizQuestionPageState.Other
            width: parent.width
            readonly property bool playingThis: question.audioPlaying && question.playingFile === block.path
            Button {
                objectName: "playAudioButton"
                visible: block.kind === QuizQuestionPageState.Sound
                text: soundRow.playingThis ? "Playing..." : question.currentDisplay > 0 && question.isDone(block.path) ? "Played" : "Play audio"
                enabled: !soundRow.playingThis && !(question.currentDisplay > 0 && question.isDone(block.path))
                onClicked: question.playAudio(block.path)
            }
            ToolButton {
                visible: page.isAdmin && soundRow.playingThis
                text: "-10s"
                onClicked: question.rewindAudio()
            }
            ToolButton {
                visible: page.isAdmin && soundRow.playingThis
                text: "+10s"
                onClicked: question.fastForwardAudio()
            }
            Label {
                Layout.fillWidth: true
                text: question.fileName(block.path)
                elide: Text.ElideMiddle
                color: QuizTheme.textMuted
            }
        }

        Item {
            id: video
            visible: block.kind === QuizQuestionPageState.Video
            width: parent.width
            height: visible ? width * 9 / 16 : 0
            Rectangle { anchors.fill: parent; color: "black" }
            VideoOutput {
                id: videoOutput
                anchors.fill: parent
            }
            MediaPlayer {
                id: videoPlayer
                videoOutput: videoOutput
                audioOutput: AudioOutput {}
            }
            Button {
                anchors.centerIn: parent
                visible: videoPlayer.playbackState !== MediaPlayer.PlayingState
                text: "Play video"
                onClicked: {
                    if (!question.startVideo(block.path))
                        return
                    videoPlayer.source = question.mediaSource(block.path)
                    videoPlayer.play()
                }
            }
        }
    }

    Popup {
        id: zoom
        objectName: "pictureZoom"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? parent.width * 0.9 : 0
        height: parent ? parent.height * 0.9 : 0
        modal: true
        function show(source: url): void {
            zoomed.source = source
            zoomed.scale = 1
            open()
        }
        Flickable {
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: height
            Image {
                id: zoomed
                width: parent.width
                height: parent.height
                fillMode: Image.PreserveAspectFit
            }
            PinchHandler { target: zoomed; minimumScale: 1; maximumScale: 5 }
            WheelHandler {
                target: null
                onWheel: event => zoomed.scale = Math.max(1, Math.min(5, zoomed.scale * (event.angleDelta.y > 0 ? 1.2 : 1 / 1.2)))
            }
        }
    }

    Component.onCompleted: question.open(page.initialDisplay)
    Component.onDestruction: question.leave()
}
