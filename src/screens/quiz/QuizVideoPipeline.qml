import QtQuick
import QtMultimedia

// A question's video player with its sound and picture outputs, filling the box it is
// placed in; made and kept for reuse by QuizVideoPipelines. The picture shows only while
// `shown`.
Item {
    id: pipeline
    readonly property MediaPlayer player: mediaPlayer
    property bool shown: false
    anchors.fill: parent
    // Under the box's own placeholder, tap area and buttons, whenever it was placed there.
    z: -1

    MediaPlayer {
        id: mediaPlayer
        objectName: "inlineVideoPlayer"
        videoOutput: output
        audioOutput: AudioOutput {}
    }
    VideoOutput {
        id: output
        anchors.fill: parent
        visible: pipeline.shown
    }
}
