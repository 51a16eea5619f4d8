pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// One labelled input of the user sheets: the label above a borderless field in the field
// box, a leading icon in the accent colour and, for hidden text, an eye button that shows it.
ColumnLayout {
    id: row

    property alias text: input.text
    property alias field: input
    property alias inputMethodHints: input.inputMethodHints
    property string label
    property string iconName
    // Hidden text with an eye button; `revealed` shows it.
    property bool secret: false
    property bool revealed: false
    property bool fieldEnabled: true

    // Return in the field.
    signal accepted()

    spacing: Metrics.spaceS

    Label {
        text: row.label
        font.pixelSize: Metrics.fontSm
        font.bold: true
        color: row.fieldEnabled ? UMTheme.darkText : UMTheme.mutedText
        textFormat: Text.PlainText
    }

    FieldBox {
        Layout.fillWidth: true
        Layout.preferredHeight: 52
        fieldEnabled: row.fieldEnabled
        border.color: input.activeFocus ? UMTheme.accent : UMTheme.fieldBorder

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceLx
            anchors.rightMargin: Metrics.spaceS
            spacing: Metrics.spaceMl

            AppIcon {
                name: row.iconName
                color: row.fieldEnabled ? UMTheme.accent : UMTheme.mutedText
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }

            TextField {
                id: input
                objectName: "input"
                Layout.fillWidth: true
                Layout.fillHeight: true
                enabled: row.fieldEnabled
                background: null
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: Metrics.fontMl
                color: row.fieldEnabled ? UMTheme.darkText : UMTheme.mutedText
                selectByMouse: true
                echoMode: row.secret && !row.revealed ? TextInput.Password : TextInput.Normal
                passwordCharacter: "•"
                placeholderText: row.label
                placeholderTextColor: UMTheme.fieldPlaceholder
                Accessible.name: row.label
                onAccepted: row.accepted()
            }

            ToolButton {
                objectName: "revealButton"
                visible: row.secret
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Accessible.name: row.revealed ? "Hide password" : "Show password"
                onClicked: row.revealed = !row.revealed

                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        // A crossed eye while the text is hidden, an open one while it shows.
                        name: row.revealed ? "eye" : "eyeOff"
                        color: UMTheme.mutedText
                    }
                }
            }
        }
    }
}
