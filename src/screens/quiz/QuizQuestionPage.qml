pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Components left unbound: the inline pieces below reach the page and its state by id.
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
    // Its messages are about this page: they do not stay over the full-screen video (where
    // they would cover the play button) or the overview.
    StackView.onDeactivating: {
        snackBar.queue = []
        snackBar.close()
    }

    header: ToolBar {
        implicitHeight: 30
        topPadding: 0
        bottomPadding: 0
        background: Rectangle { color: QuizTheme.questionBar }
        RowLayout {
            anchors.fill: parent
            spacing: Metrics.spaceXs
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
                Layout.rightMargin: Metrics.spaceL
                implicitWidth: timeText.implicitWidth + 12
                implicitHeight: timeText.implicitHeight + 4
                radius: Metrics.radiusXs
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
            anchors.leftMargin: Metrics.spaceL
            anchors.rightMargin: Metrics.spaceL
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
        anchors.topMargin: Metrics.spaceM
        anchors.leftMargin: Metrics.spaceL
        anchors.rightMargin: Metrics.spaceL
        anchors.bottomMargin: Metrics.spaceM
        spacing: Metrics.spaceL

        Panel {
            objectName: "questionPanel"
            tint: QuizTheme.surface
            padding: Metrics.spaceM
            ColumnLayout {
                width: parent.width
                spacing: Metrics.spaceM
                Rectangle {
                    objectName: "questionBox"
                    Layout.fillWidth: true
                    implicitHeight: questionText.implicitHeight + 16
                    color: QuizTheme.questionBox
                    border.color: QuizTheme.questionBoxBorder
                    radius: Metrics.radiusXs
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
                    radius: Metrics.radiusXs
                    QuizMediaBlock {
                        id: media
                        x: 8
                        y: 8
                        width: parent.width - 16
                        pageState: question
                        isAdmin: page.isAdmin
                        path: parent.file
                        onPictureOpened: source => zoom.show(source)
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
                    radius: Metrics.radiusXs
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
            padding: Metrics.spaceL
            ColumnLayout {
                width: parent.width
                spacing: Metrics.spaceL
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
        anchors.rightMargin: Metrics.spaceXl
        anchors.bottomMargin: Metrics.spaceXl
        spacing: Metrics.spaceM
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
            spacing: Metrics.spaceXl
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.parent.visible
                Material.accent: QuizTheme.onDark
            }
            Label {
                text: "Loading question..."
                color: QuizTheme.onDark
                font.pixelSize: Metrics.fontL
            }
        }
    }

    // A scrolling card with the faint logo behind its content.
    component Panel: Rectangle {
        id: panel
        default property alias content: body.data
        property color tint: QuizTheme.surface
        property int padding: Metrics.spaceM

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        radius: Metrics.radiusXs
        color: QuizTheme.surface
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: Metrics.radiusXs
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
            // With the pen on, a drag draws; the wheel and the scroll bar still scroll.
            interactive: !page.drawingMode
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Item {
                id: body
                width: flick.width
            }
        }
        DrawingLayer {
            id: drawing
            anchors.fill: parent
            visible: page.drawingMode
        }
        // The pen sits on the panel itself, not on a layer above its content: a press
        // reaches the buttons, the picture and the tiles first, so a tap works there as
        // without the pen, and only a drag draws (taking the press over from what it
        // began on).
        DragHandler {
            target: null
            enabled: page.drawingMode
            // The handler takes over once the pen has moved past the drag threshold; the
            // stroke still begins where the pen went down.
            onActiveChanged: {
                if (active) {
                    drawing.add(Qt.point(centroid.pressPosition.x, centroid.pressPosition.y))
                    drawing.add(Qt.point(centroid.position.x, centroid.position.y))
                } else {
                    drawing.add(null)
                }
            }
            onCentroidChanged: if (active) drawing.add(Qt.point(centroid.position.x, centroid.position.y))
        }
    }

    // Red strokes fixed over a panel: the panel's pen adds the points of a drag, its end
    // breaks the line. The layer takes no input.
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
    }

    // Selectable rich text made by the page state (already escaped).
    component StyledText: TextEdit {
        readOnly: true
        // With the pen on, a drag over the text draws instead of selecting it.
        selectByMouse: !page.drawingMode
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: QuizTheme.textPrimary
        selectionColor: QuizTheme.choiceSelectedBorder
        font.pixelSize: page.baseSize
    }

    // One choice: its number in a circle, its formatted text and its media. A press
    // anywhere on it answers, except on the media's own controls, which take it first;
    // Tab reaches it, Return or Space answer, Up and Down move to the next choice.
    component ChoiceTile: CardButton {
        id: tile
        required property string modelData
        required property int index
        readonly property bool selected: question.selectedLetter === modelData
        readonly property string file: question.currentDisplay > 0 ? question.choiceFile(modelData) : ""

        objectName: "choice" + modelData
        text: "Choice " + (index + 1)
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight
        onActivated: question.selectAnswer(tile.modelData)

        // A soft shadow under the box.
        Rectangle {
            anchors.fill: box
            anchors.topMargin: Metrics.spaceXxs
            anchors.bottomMargin: -2
            radius: Metrics.radiusM
            color: QuizTheme.tileShadow
        }
        Rectangle {
            id: box
            width: parent.width
            implicitHeight: content.implicitHeight + 24
            radius: Metrics.radiusM
            border.width: 2
            color: tile.selected ? QuizTheme.choiceSelected : QuizTheme.surface
            border.color: tile.selected ? QuizTheme.choiceSelectedBorder : QuizTheme.choiceBorder

            ColumnLayout {
                id: content
                x: 12
                y: 12
                width: parent.width - 24
                spacing: Metrics.spaceM
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Metrics.spaceL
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
                            radius: Metrics.radiusS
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
                        // The text stays selectable, so it takes the press; a tap on it
                        // is still the tile's.
                        TapHandler {
                            onTapped: {
                                tile.forceActiveFocus(Qt.MouseFocusReason)
                                tile.clicked()
                            }
                        }
                    }
                    Item { Layout.fillWidth: true; visible: !choiceText.visible }
                }
                QuizMediaBlock {
                    id: choiceMedia
                    Layout.fillWidth: true
                    visible: tile.file !== ""
                    pageState: question
                    isAdmin: page.isAdmin
                    path: tile.file
                    onPictureOpened: source => zoom.show(source)
                }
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
