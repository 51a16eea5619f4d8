pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// One labelled one-line input of the catalogue sheets, on the catalogue's field decoration.
// The label stands in the empty field and moves above the text once there is some, so a
// filled field still says what it holds. The text stays on one line and scrolls with the
// caret; Return and Enter accept it instead of breaking the line.
Item {
    id: input

    property string label
    property string icon
    property bool numeric: false
    property alias text: field.text
    // The input itself, and the object name it goes by.
    readonly property alias field: field
    property string inputName: objectName + "Input"

    signal accepted()
    // The user changed the text (typing, pasting, deleting), not the program.
    signal textEdited(string text)

    Layout.fillWidth: true
    Layout.leftMargin: Metrics.spaceXxl
    Layout.rightMargin: Metrics.spaceXxl
    implicitHeight: 56

    FolderFieldDecoration {
        anchors.fill: parent
        focused: field.activeFocus
    }
    Label {
        objectName: input.objectName + "Label"
        // Also while a first character is being composed by an input method.
        visible: field.text !== "" || field.preeditText !== ""
        x: field.x
        y: 6
        width: parent.width - x - 14
        text: input.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: Metrics.fontXs
        color: FolderTheme.textSecondary
    }
    AppIcon {
        id: glyph
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: input.icon
        color: FolderTheme.accent
        implicitWidth: 20
        implicitHeight: 20
    }
    TextField {
        id: field
        objectName: input.inputName
        x: glyph.x + glyph.width + 10
        width: parent.width - x - 14
        height: parent.height
        // The text goes under the label once the label has moved up.
        topPadding: text !== "" || preeditText !== "" ? 18 : 0
        bottomPadding: 0
        leftPadding: 0
        rightPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        placeholderText: input.label
        background: null
        clip: true
        selectByMouse: true
        inputMethodHints: input.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        Accessible.name: input.label
        onAccepted: input.accepted()
        onTextEdited: input.textEdited(text)
    }
}
