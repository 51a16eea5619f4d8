import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 refuses to make the bound pieces from the Loader
// below ("Cannot instantiate bound component outside its creation context").
// Without the pragma qmllint cannot tell in which context the pieces run, so it is told
// not to check their reads of the preview's ids.
// The editor's view of a question's or a choice's file: a newly picked attachment (the
// view model's bytes) when there is one, else the file stored on the server.
Item {
    id: preview

    property NewQuizSetQuestionsViewModel viewModel
    // -1 for the question, 0 to 3 for choices A to D.
    property int slot: -1
    property bool hasBytes: false
    property string mimeType
    property string fileName
    property string existingPath

    readonly property string kind: QuestionMediaRules.filePreviewKind(hasBytes, mimeType, existingPath)

    implicitHeight: loader.item ? loader.implicitHeight : 0
    visible: loader.active

    Loader {
        id: loader
        active: preview.kind !== "none"
        sourceComponent: preview.kind === "imageBytes" ? pickedImage
                       : preview.kind === "audioBytes" ? pickedAudio
                       : preview.kind === "videoBytes" ? pickedVideo
                       : preview.kind === "image" ? storedImage
                       : preview.kind === "audio" ? storedAudio : storedVideo
    }

    // The loader's pieces read this file's ids: Qt 6.4's Loader cannot make a component of a
    // file marked ComponentBehavior: Bound, and its qmllint calls these reads unqualified.
    // qmllint disable unqualified
    component Badge: Rectangle {
        id: badge
        property string word
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Metrics.spaceM
        width: badgeRow.implicitWidth + 12
        height: 22
        radius: Metrics.radiusS
        color: Qt.rgba(0, 0, 0, 0.55)
        RowLayout {
            id: badgeRow
            anchors.centerIn: parent
            spacing: Metrics.spaceXs
            AppIcon {
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                name: "image"
                color: "white"
            }
            Label {
                text: badge.word
                font.pixelSize: Metrics.fontXs
                color: "white"
            }
        }
    }

    Component {
        id: pickedImage
        Rectangle {
            width: preview.width
            objectName: "pickedImagePreview"
            implicitHeight: 180
            radius: Metrics.radiusL
            clip: true
            color: AuthoringTheme.fieldFill
            // Written anew for every picked picture, so a second pick shows at once.
            PickedMediaFile {
                id: pickedPicture
                viewModel: preview.viewModel
                slot: preview.slot
                fileName: preview.fileName !== "" ? preview.fileName : "picture.jpg"
            }
            Image {
                objectName: "pickedImage"
                anchors.fill: parent
                source: pickedPicture.localUrl
                // Decoded at the preview's size.
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: false
            }
            Badge { word: "Preview" }
        }
    }
    Component {
        id: storedImage
        Rectangle {
            width: preview.width
            objectName: "storedImagePreview"
            implicitHeight: 180
            radius: Metrics.radiusL
            clip: true
            color: AuthoringTheme.fieldFill
            Image {
                id: stored
                objectName: "storedImage"
                anchors.fill: parent
                source: width > 0 ? QuestionMediaRules.resourceUrl(preview.existingPath) : ""
                // Decoded at the preview's size.
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
            }
            Label {
                anchors.centerIn: parent
                visible: stored.status === Image.Error
                text: "Image unavailable"
                font.pixelSize: Metrics.fontXs
                color: AuthoringTheme.textMuted
            }
            Badge { word: "Current" }
        }
    }
    Component {
        id: pickedAudio
        QuestionAudioPlayer {
            width: preview.width
            viewModel: preview.viewModel
            pickedSlot: preview.slot
            fileName: preview.fileName !== "" ? preview.fileName : "audio"
        }
    }
    Component {
        id: pickedVideo
        QuestionVideoPlayer {
            width: preview.width
            viewModel: preview.viewModel
            pickedSlot: preview.slot
            fileName: preview.fileName !== "" ? preview.fileName : "video"
        }
    }
    Component {
        id: storedAudio
        QuestionAudioPlayer {
            width: preview.width
            url: QuestionMediaRules.resourceUrl(preview.existingPath)
            fileName: QuestionMediaRules.lastSegment(preview.existingPath)
        }
    }
    Component {
        id: storedVideo
        QuestionVideoPlayer {
            width: preview.width
            url: QuestionMediaRules.resourceUrl(preview.existingPath)
        }
    }
    // qmllint enable unqualified
}
