import QtQuick
import QtQuick.Layouts
import Ovik

// The three attach buttons of the question's file and of each choice, equally wide.
RowLayout {
    id: row

    property string namePrefix

    signal pickImage()
    signal pickAudio()
    signal pickVideo()

    spacing: Metrics.spaceM

    QuestionMediaButton {
        objectName: row.namePrefix + "Image"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: "Image"
        glyph: "image"
        tint: AuthoringTheme.accent
        onClicked: row.pickImage()
    }
    QuestionMediaButton {
        objectName: row.namePrefix + "Audio"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: "Audio"
        glyph: "audio"
        tint: AuthoringTheme.violet
        onClicked: row.pickAudio()
    }
    QuestionMediaButton {
        objectName: row.namePrefix + "Video"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: "Video"
        glyph: "video"
        tint: AuthoringTheme.red
        onClicked: row.pickVideo()
    }
}
