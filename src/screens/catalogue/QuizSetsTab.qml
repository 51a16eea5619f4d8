pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Ovik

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
            snackBar: tab.snackBar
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

        CatalogueTabTools {
            Layout.fillWidth: true
            Layout.leftMargin: Metrics.spaceXl
            Layout.rightMargin: Metrics.spaceXl
            Layout.topMargin: Metrics.spaceL
            searchName: "quizSetSearch"
            placeholderText: "Search quiz sets…"
            addName: "newQuizSetButton"
            addIcon: "quiz"
            addText: "New"
            onSearched: text => tab.viewModel.searchQuizSets(text)
            onAdded: tab.showFormSheet(null)
        }

        Label {
            objectName: "quizSetTotal"
            Layout.leftMargin: 18
            text: CatalogueText.quizSetsTotal(tab.viewModel.total)
            font.pixelSize: Metrics.fontSm
            color: FolderTheme.textSecondary
        }

        CatalogueTabList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            listName: "quizSetList"
            pagedModel: tab.viewModel.filteredQuizSets
            loading: tab.viewModel.isLoading
            emptyIcon: "quiz"
            emptyTitle: "No quiz sets found"
            emptyHint: "Create a new quiz set using the button above."
            delegate: QuizSetCard {
                id: card
                width: ListView.view.width
                // Once the questions' page is on its way, a second click opens nothing more.
                busy: tab.screen.StackView.status !== StackView.Active
                onEdit: tab.showFormSheet(card.record)
                onRemove: tab.confirmDelete(card.record)
                onPublish: tab.viewModel.publishQuizSet(tab, card.record, tab.folderId)
                onOpen: tab.openQuestions(card.record)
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
        QuizSetFormSheet {
            id: quizSetSheet
            onClosed: destroyWhenIdle()
            onSaveRequested: values => tab.submitForm(quizSetSheet.quizSet, values)
                                          .then(accepted => quizSetSheet.saveAnswered(accepted === true), () => quizSetSheet.saveFailed())
        }
    }
}
