import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// The row naming an attached file, tinted in its kind's colour, with a close mark that
// forgets it. A file already on the server is marked "Current" and has no close mark: the
// editor cannot remove a stored file, only replace it with a new pick.
Rectangle {
    id: chip

    property string fileName
    property string mimeType
    property bool current: false

    signal removeRequested()

    readonly property string kind: QuestionMediaRules.kindOfMime(mimeType)
    readonly property color tint: kind === "audio" ? AuthoringTheme.violet
                                : kind === "video" ? AuthoringTheme.red : AuthoringTheme.accent

    implicitHeight: 36
    radius: Metrics.radiusM
    color: Metrics.tint(tint, 0.08)
    border.width: 1
    border.color: Metrics.tint(tint, 0.25)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Metrics.spaceMl
        anchors.rightMargin: Metrics.spaceS
        spacing: Metrics.spaceM
        AppIcon {
            objectName: "fileKindIcon"
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            name: chip.kind === "image" ? "image" : chip.kind === "audio" ? "audio" : chip.kind === "video" ? "video" : "attach"
            color: chip.tint
        }
        Label {
            objectName: "attachedFileName"
            Layout.fillWidth: true
            text: QuestionMediaRules.lastSegment(chip.fileName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Metrics.fontS
            color: AuthoringTheme.text
        }
        Rectangle {
            objectName: "currentBadge"
            visible: chip.current
            Layout.preferredHeight: 20
            Layout.preferredWidth: currentLabel.implicitWidth + 12
            radius: Metrics.radiusMl
            color: "white"
            border.width: 1
            border.color: Metrics.tint(chip.tint, 0.4)
            Label {
                id: currentLabel
                anchors.centerIn: parent
                text: "Current"
                font.pixelSize: Metrics.fontXxs
                font.weight: Font.DemiBold
                color: chip.tint
            }
        }
        ToolButton {
            objectName: "removeFile"
            visible: !chip.current
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            onClicked: chip.removeRequested()
            contentItem: Item {
                AppIcon {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    name: "close"
                    color: AuthoringTheme.textMuted
                }
            }
        }
    }
}
