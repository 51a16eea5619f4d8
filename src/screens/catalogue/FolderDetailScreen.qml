pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ovik

// The administrator's screen of one folder: its name and file count, and two tabs, the
// files and the quiz sets. The lists live in two view models made for this screen alone.
Page {
    id: page
    objectName: "FolderDetailScreen"

    // A folderModelv2 that carries an id.
    required property var folder
    readonly property int folderId: folder.id

    // Messages at the foot of the window; they outlive the sheets that show them.
    readonly property alias snackBar: screenSnackBar

    FolderFilesViewModel { id: files }
    FolderQuizSetsViewModel { id: quizSets }

    Component.onDestruction: files.dispose()

    background: Rectangle { color: FolderTheme.pageBackground }

    header: CatalogueHeader {
        screen: page
        endMargin: Metrics.spaceL
        title: CatalogueText.displayName(page.folder.name)
        titleName: "folderTitle"
        titleFont.pixelSize: Metrics.fontXlx
        subtitle: CatalogueText.folderHeaderCount(page.folder.file_count)
        subtitleName: "folderCount"
        subtitleVisible: subtitle !== ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            objectName: "detailTabs"
            Layout.fillWidth: true
            Material.accent: FolderTheme.accent
            background: Rectangle { color: "white" }
            TabButton { objectName: "filesTabButton"; text: "Files" }
            TabButton { objectName: "quizSetsTabButton"; text: "Quiz Sets" }
        }

        // Both tabs stay alive, each with its search text and list position.
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            FilesTab {
                viewModel: files
                folderId: page.folderId
                screen: page
            }
            QuizSetsTab {
                viewModel: quizSets
                folderId: page.folderId
                screen: page
                snackBar: page.snackBar
            }
        }
    }

    SnackBar { id: screenSnackBar }
}
