import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 cannot create a bound ListView footer (the
// spinner row shown while the next page loads).
// Without the pragma qmllint cannot tell in which context the file's components run,
// so their reads of the file's ids are marked `qmllint disable unqualified`.

// The quiz sets of a folder, page by page with a name filter over the loaded ones: create,
// edit, delete and publish a quiz set, and open its questions.
Item {
    id: tab
    objectName: "QuizSetsTab"

    required property FolderQuizSetsViewModel viewModel
    required property int folderId
    required property Item screen
    // The screen's snack bar, where the form sheet tells how its save went.
    required property SnackBar snackBar

    function showFormSheet(quizSet): void {
        const vm = viewModel
        if (quizSet === null) {
            vm.clearFields()
        } else {
            vm.setFields(quizSet.name, quizSet.description, quizSet.duration_minutes, quizSet.passing_score,
                         quizSet.is_published === true, quizSet.icon_path)
            vm.dropIconBytes()
        }
        const sheet = formSheet.createObject(tab.screen, {
            viewModel: vm,
            quizSet: quizSet,
            snackBar: tab.snackBar,
            submitAction: values => tab.submitForm(quizSet, values)
        }) as T.Popup
        sheet.open()
    }

    // The form's values with the published flag and icon the form opened with; resolves
    // with whether the backend accepted the save.
    function submitForm(quizSet, values): var {
        const vm = viewModel
        vm.setFields(values.name, values.description, values.duration_minutes, values.passing_score,
                     vm.isPublished, vm.icon)
        return new Promise(resolve => {
            const save = quizSet === null ? vm.addQuizSet(tab, tab.folderId) : vm.editQuizSet(tab, quizSet, tab.folderId)
            save.then(accepted => resolve(accepted))
        })
    }

    function confirmDelete(quizSet): void {
        deleteDialog.item = quizSet
        deleteDialog.open()
    }

    function openQuestions(quizSet): void {
        if (CatalogueText.opensQuestions(quizSet))
            Navigation.push(tab.screen, "QuizSetDetailPage", { quizSetId: quizSet.id, quizSetName: CatalogueText.displayName(quizSet.name) })
    }

    // Qt.callLater is a function, which 6.4's qmllint takes for a property.
    Component.onCompleted: Qt.callLater(() => tab.viewModel.fetchQuizSets(tab, tab.folderId, true)) // qmllint disable type

    ColumnLayout {
        anchors.fill: parent
        spacing: Metrics.spaceS

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
            Layout.topMargin: Metrics.spaceL
            spacing: Metrics.spaceMl

            Item {
                Layout.fillWidth: true
                implicitHeight: 44
                FolderSearchDecoration {
                    anchors.fill: parent
                    focused: searchField.activeFocus
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Metrics.spaceL
                    anchors.rightMargin: Metrics.spaceM
                    spacing: Metrics.spaceM
                    AppIcon { name: "search"; color: FolderTheme.textSecondary; implicitWidth: 18; implicitHeight: 18 }
                    TextField {
                        id: searchField
                        objectName: "quizSetSearch"
                        maximumLength: SearchTerm.MaxChars
                        Layout.fillWidth: true
                        placeholderText: "Search quiz sets…"
                        background: null
                        selectByMouse: true
                        onTextChanged: tab.viewModel.searchQuizSets(text)
                    }
                }
            }

            Button {
                objectName: "newQuizSetButton"
                highlighted: true
                Material.accent: FolderTheme.accent
                implicitHeight: 44
                leftPadding: Metrics.spaceLx
                rightPadding: Metrics.spaceXl
                font.capitalization: Font.MixedCase
                contentItem: RowLayout {
                    spacing: Metrics.spaceS
                    AppIcon { name: "quiz"; color: "white"; implicitWidth: 18; implicitHeight: 18 }
                    Label { text: "New"; color: "white"; font.bold: true }
                }
                onClicked: tab.showFormSheet(null)
            }
        }

        Label {
            objectName: "quizSetTotal"
            Layout.leftMargin: 18
            text: CatalogueText.quizSetsTotal(tab.viewModel.total)
            font.pixelSize: Metrics.fontSm
            color: FolderTheme.textSecondary
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "listSpinner"
                anchors.centerIn: parent
                running: tab.viewModel.isLoading && list.count === 0
                visible: running
            }

            ColumnLayout {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: !tab.viewModel.isLoading && list.count === 0
                spacing: Metrics.spaceM
                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "quiz"
                    color: FolderTheme.accent
                    implicitWidth: 48
                    implicitHeight: 48
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "No quiz sets found"
                    font.pixelSize: Metrics.fontL
                    font.bold: true
                    color: FolderTheme.textPrimary
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Create a new quiz set using the button above."
                    color: FolderTheme.textSecondary
                }
            }

            PagedListView {
                id: list
                objectName: "quizSetList"
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceXl
                anchors.rightMargin: Metrics.spaceXl
                clip: true
                spacing: Metrics.spaceMl
                topMargin: Metrics.spaceXs
                bottomMargin: Metrics.spaceXl
                model: tab.viewModel.filteredQuizSets
                pagedModel: tab.viewModel.filteredQuizSets
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                delegate: QuizSetCard {
                    width: ListView.view.width
                    // Once the questions' page is on its way, a second click opens nothing more.
                    busy: tab.screen.StackView.status !== StackView.Active // qmllint disable unqualified
                    onEdit: tab.showFormSheet(record) // qmllint disable unqualified
                    onRemove: tab.confirmDelete(record) // qmllint disable unqualified
                    onPublish: tab.viewModel.publishQuizSet(tab, record, tab.folderId) // qmllint disable unqualified
                    onOpen: tab.openQuestions(record) // qmllint disable unqualified
                }

                footer: Item {
                    width: ListView.view.width
                    height: tab.viewModel.isFetchingMore ? 56 : 0 // qmllint disable unqualified
                    BusyIndicator {
                        objectName: "moreSpinner"
                        anchors.centerIn: parent
                        running: tab.viewModel.isFetchingMore // qmllint disable unqualified
                        visible: running
                    }
                }
            }
        }
    }

    DeleteDialog {
        id: deleteDialog
        title: "Delete Quiz Set"
        message: deleteDialog.item === null ? "" : CatalogueText.deleteQuestion(deleteDialog.item.name, "this quiz set")
        onConfirmed: tab.viewModel.deleteQuizSet(tab, deleteDialog.item, tab.folderId)
    }

    Component {
        id: formSheet
        QuizSetFormSheet { onClosed: destroyWhenIdle() }
    }
}
