import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer. The cards and
// the footer therefore read the page's state through their view, and the editor is handed it.

// The administrator's questions of one quiz set: the list page by page as cards, adding
// and editing in the editor dialog, deleting after a confirmation, and opening a
// question's file. The list, the editor state and every request belong to the
// application-wide question view model.
Page {
    id: page
    objectName: "QuizSetDetailPage"

    required property int quizSetId
    required property string quizSetName

    readonly property NewQuizSetQuestionsViewModel viewModel: ViewModels.newQuizSetQuestions

    background: Rectangle { color: AuthoringTheme.pageBackground }

    QuizSetDetailPageState {
        id: pageState
        objectName: "pageState"
        quizSetId: page.quizSetId
        page: page
        viewModel: page.viewModel

        onOpenEditor: {
            const dialog = page.editorDialog()
            dialog.load()
            dialog.open()
        }
        onResetEditor: if (page.editor) page.editor.clearEntries()
        onCloseEditor: if (page.editor) page.editor.close()
        onConfirmDeleteRequested: confirmDelete.open()
        // Once the events of this turn are handled: a save refused at once goes from processing
        // to done in one call, and a layer opened and closed in the same turn stays open.
        // (Qt.callLater is a function, which 6.4's qmllint takes for a property.)
        onProcessingChanged: Qt.callLater(page.showProcessing) // qmllint disable type
        onToast: message => toast.showTintedWithIcon(message, AuthoringTheme.red, 3000, "errorOutline")
    }

    DownloadProgressDialog { flow: pageState.downloads }

    // The first load comes after the first frame.
    Timer {
        running: true
        interval: 0
        onTriggered: pageState.start()
    }

    header: Rectangle {
        implicitHeight: 72
        color: "white"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AuthoringTheme.border
        }
        PageHeader {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceXl
            anchors.rightMargin: Metrics.spaceL
            spacing: Metrics.spaceL
            back: QuestionSquareButton {
                objectName: "backButton"
                glyph: "back"
                onClicked: Navigation.pop(page)
            }
            title: page.quizSetName
            titleName: "quizSetName"
            titleFont.pixelSize: Metrics.fontTitle
            titleFont.weight: 800
            titleColor: AuthoringTheme.text
            subtitle: pageState.countLine(page.viewModel.totalQuestions)
            subtitleName: "countLine"
            subtitleFont.pixelSize: Metrics.fontSm
            subtitleColor: AuthoringTheme.textMuted
            ToolButton {
                id: refreshButton
                objectName: "refreshButton"
                enabled: !page.viewModel.isLoading
                ToolTip.visible: hovered
                ToolTip.text: "Refresh"
                onClicked: pageState.refresh()
                contentItem: Item {
                    implicitWidth: 22
                    implicitHeight: 22
                    AppIcon {
                        anchors.fill: parent
                        name: "refresh"
                        color: refreshButton.enabled ? AuthoringTheme.accent : AuthoringTheme.hint
                        rotation: page.viewModel.isLoading ? 360 : 0
                        Behavior on rotation { RotationAnimation { duration: 1000 } }
                    }
                }
            }
        }
    }

    // Loading with nothing to show yet.
    BusyIndicator {
        objectName: "listSpinner"
        anchors.centerIn: parent
        visible: page.viewModel.isLoading && list.count === 0
        running: visible
        Material.accent: AuthoringTheme.accent
    }

    ColumnLayout {
        objectName: "emptyState"
        anchors.centerIn: parent
        visible: !page.viewModel.isLoading && list.count === 0
        spacing: Metrics.spaceL
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 88
            Layout.preferredHeight: 88
            radius: 44
            color: AuthoringTheme.accentPale
            AppIcon {
                anchors.centerIn: parent
                width: 40
                height: 40
                name: "quiz"
                color: AuthoringTheme.accent
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "No questions yet"
            font.pixelSize: Metrics.fontXl
            font.weight: Font.Bold
            color: AuthoringTheme.text
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Tap + to add your first question"
            font.pixelSize: Metrics.fontSm
            color: AuthoringTheme.textMuted
        }
        PillButton {
            objectName: "emptyAddButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Add Question"
            onClicked: pageState.startAdd()
        }
    }

    QuestionList {
        id: list
        objectName: "questionList"
        decider: pageState
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceXl
        anchors.rightMargin: Metrics.spaceXl
        topMargin: Metrics.spaceXl
        bottomMargin: 100
        visible: count > 0
        clip: true
        spacing: 0
        model: page.viewModel.questions
        boundsBehavior: Flickable.StopAtBounds

        readonly property real offset: contentY - originY + topMargin
        readonly property real maxOffset: Math.max(0, contentHeight + topMargin + bottomMargin - height)
        // Worked out here, not read from the two bindings above: a handler of contentY may
        // run before they have caught up with the move.
        function currentOffset(): real { return contentY - originY + topMargin }
        function currentMaxOffset(): real { return Math.max(0, contentHeight + topMargin + bottomMargin - height) }
        onContentYChanged: pageState.scrolled(currentOffset(), currentMaxOffset())
        onMovementEnded: pageState.scrollEnded(currentOffset(), currentMaxOffset())

        ScrollBar.vertical: ScrollBar {}

        delegate: QuestionCard {
            id: card
            readonly property QuestionList list: ListView.view as QuestionList
            width: list.width
            onEditRequested: list.decider.startEdit(card.index)
            onDeleteRequested: list.decider.askDelete(card.index)
            onOpenFileRequested: path => list.decider.openFile(path)
        }

        footer: Item {
            id: footer
            readonly property QuestionList list: ListView.view as QuestionList
            readonly property NewQuizSetQuestionsViewModel viewModel: list ? list.decider.viewModel : null
            width: list ? list.width : 0
            height: 56
            BusyIndicator {
                objectName: "moreSpinner"
                anchors.centerIn: parent
                width: 24
                height: 24
                visible: footer.viewModel.isFetchingMore
                running: visible
                Material.accent: AuthoringTheme.accent
            }
            Button {
                id: loadMoreButton
                objectName: "loadMoreButton"
                anchors.centerIn: parent
                visible: !footer.viewModel.isFetchingMore && footer.viewModel.hasMorePages
                flat: true
                text: "Load more"
                Material.foreground: AuthoringTheme.accent
                onClicked: footer.list.decider.loadMore()
                contentItem: RowLayout {
                    spacing: Metrics.spaceS
                    Label {
                        text: loadMoreButton.text
                        font: loadMoreButton.font
                        color: AuthoringTheme.accent
                    }
                    AppIcon {
                        objectName: "loadMoreIcon"
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        name: "chevronDown"
                        color: AuthoringTheme.accent
                    }
                }
            }
            Label {
                objectName: "allLoadedLine"
                anchors.centerIn: parent
                visible: !footer.viewModel.isFetchingMore && !footer.viewModel.hasMorePages
                text: footer.list.decider.allLoadedLine(footer.viewModel.totalQuestions)
                font.pixelSize: Metrics.fontS
                color: AuthoringTheme.textMuted
            }
        }
    }

    // The floating Add Question button.
    PillButton {
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Metrics.spaceHuge
        height: 52
        radius: Metrics.radiusXl
        text: "Add Question"
        onClicked: pageState.startAdd()
    }

    function showProcessing(): void {
        if (pageState.processing)
            processingOverlay.open()
        else
            processingOverlay.close()
    }

    // The editor is the page's largest part and most visits never open it: it is made at
    // its first opening and kept from then on.
    property QuestionEditorDialog editor: null

    function editorDialog(): QuestionEditorDialog {
        if (!editor)
            editor = editorComponent.createObject(page, { decider: pageState }) as QuestionEditorDialog
        return editor
    }

    Component {
        id: editorComponent
        Editor {}
    }

    // The editor dialog as this page drives it.
    component Editor: QuestionEditorDialog {
        id: editorLayer
        required property QuizSetDetailPageState decider
        objectName: "questionEditorDialog"
        title: decider.editorTitle
        editing: decider.editorIsEdit
        viewModel: decider.viewModel
        onCloseRequested: close()
        onClosed: editorLayer.decider.editorClosed()
        onSaveRequested: text => editorLayer.decider.save(text)
    }

    DeleteDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        confirmName: "confirmDeleteButton"
        dangerColor: AuthoringTheme.red
        onConfirmed: pageState.confirmDelete()

        contentItem: ColumnLayout {
            spacing: Metrics.spaceLx
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: Metrics.radiusXl
                color: AuthoringTheme.redPale
                AppIcon {
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    name: "delete"
                    color: AuthoringTheme.red
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Delete Question"
                font.pixelSize: Metrics.fontXl
                font.weight: Font.Bold
                color: AuthoringTheme.text
            }
            Label {
                objectName: "deleteMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "This action cannot be undone. The question will be permanently removed."
                font.pixelSize: Metrics.fontSm
                color: AuthoringTheme.textMuted
            }
        }
    }

    // Processing: over everything of the page, the editor too, while a save or a delete runs;
    // neither a press nor a key dismisses it, and nothing beneath takes one meanwhile.
    QuestionModal {
        id: processingOverlay
        objectName: "processingLayer"
        shade: Qt.rgba(0, 0, 0, 0.26)
        closable: false
        // At once, in and out: it comes and goes with the request.
        enter: null
        exit: null
        anchors.centerIn: parent
        width: loadingCard.width
        height: loadingCard.height

        Rectangle {
            id: loadingCard
            objectName: "processingOverlay"
            width: loadingRow.implicitWidth + 40
            height: 64
            radius: Metrics.radiusXl
            color: "white"
            RowLayout {
                id: loadingRow
                anchors.centerIn: parent
                spacing: Metrics.spaceL
                BusyIndicator {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    running: true
                    Material.accent: AuthoringTheme.accent
                }
                Label {
                    text: "Processing…"
                    color: AuthoringTheme.text
                }
            }
        }
    }

    // The page's short error messages: red, along the top of the window, over the page's
    // dialogs and under the message banners; a new one takes the place of the one shown.
    SnackBar {
        id: toast
        objectName: "toast"
        atTop: true
        queued: false
        edge: Metrics.spaceLx
        padding: Metrics.spaceL
        radius: Metrics.radiusL
        iconSize: 20
        z: 99999
        enter: null
        exit: null
    }

    // A filled, rounded button in the accent colour with a plus icon.
    component PillButton: Button {
        id: pill
        property int radius: Metrics.radiusL
        background: Rectangle {
            implicitHeight: 44
            implicitWidth: pill.implicitContentWidth + 32
            radius: pill.radius
            color: pill.down ? Qt.darker(AuthoringTheme.accent, 1.15) : AuthoringTheme.accent
        }
        contentItem: PillLabel { text: pill.text }
    }

    // The pill's plus icon and text, centred in the space the button gives them.
    component PillLabel: Item {
        id: pillLabel
        property string text
        implicitWidth: pillRow.implicitWidth
        implicitHeight: pillRow.implicitHeight
        RowLayout {
            id: pillRow
            anchors.centerIn: parent
            spacing: Metrics.spaceM
            AppIcon {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                name: "add"
                color: "white"
            }
            Label {
                text: pillLabel.text
                color: "white"
                font.weight: Font.Bold
            }
        }
    }
}
