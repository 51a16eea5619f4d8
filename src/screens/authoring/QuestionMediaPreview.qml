import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// Not ComponentBehavior: Bound: Qt 6.4 refuses to make the bound pieces from the Loader
// below ("Cannot instantiate bound component outside its creation context").
// Without the pragma qmllint cannot tell in which context the pieces run, so it is told
// not to check their reads of the preview's ids.
// A stored file on a question card: a thumbnail for a picture, a player for audio and
// video, and for any other file a chip that opens it.
Item {
    id: preview

    property string path
    property bool compact: false

    signal openRequested(string path)

    readonly property string kind: QuestionMediaRules.mediaPreviewKind(path)
    readonly property string url: QuestionMediaRules.resourceUrl(path)

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        active: preview.path !== ""
        sourceComponent: preview.kind === "image" ? image : preview.kind === "audio" ? audio
                       : preview.kind === "video" ? video : file
    }

    // The loader's pieces read this file's ids: Qt 6.4's Loader cannot make a component of a
    // file marked ComponentBehavior: Bound, and its qmllint calls these reads unqualified.
    // qmllint disable unqualified
    Component {
        id: image
        QuestionImagePreview {
            width: preview.compact ? 100 : preview.width
            url: preview.url
            compact: preview.compact
        }
    }
    Component {
        id: audio
        QuestionAudioPlayer {
            width: preview.width
            url: preview.url
            fileName: QuestionMediaRules.lastSegment(preview.path)
            compact: preview.compact
        }
    }
    Component {
        id: video
        QuestionVideoPlayer {
            width: preview.width
            url: preview.url
            compact: preview.compact
        }
    }
    Component {
        id: file
        CardButton {
            objectName: "genericFileChip"
            implicitWidth: Math.min(chipRow.implicitWidth + 20, preview.width > 0 ? preview.width : 400)
            implicitHeight: 34
            text: QuestionMediaRules.lastSegment(preview.path)
            onActivated: preview.openRequested(preview.path)
            background: Rectangle {
                radius: Metrics.radiusM
                color: AuthoringTheme.listeningPale
            }
            RowLayout {
                id: chipRow
                anchors.fill: parent
                anchors.leftMargin: Metrics.spaceMl
                anchors.rightMargin: Metrics.spaceMl
                spacing: Metrics.spaceS
                AppIcon {
                    Layout.preferredWidth: 15
                    Layout.preferredHeight: 15
                    name: "file"
                    color: AuthoringTheme.accent
                }
                Label {
                    objectName: "genericFileName"
                    Layout.fillWidth: true
                    text: QuestionMediaRules.lastSegment(preview.path)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Metrics.fontS
                    color: AuthoringTheme.accent
                }
                AppIcon {
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    name: "openInNew"
                    color: AuthoringTheme.accent
                }
            }
        }
    }
    // qmllint enable unqualified
}
