pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// An input row of the forms: an optional caption above a borderless field in the shared field
// box, a leading icon, an optional eye button for hidden text, and the field's message under
// it in red.
ColumnLayout {
    id: row

    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias inputMethodHints: input.inputMethodHints
    property alias maximumLength: input.maximumLength
    property alias validator: input.validator
    property alias field: input
    property alias revealButton: reveal
    property alias textColor: input.color
    property alias placeholderTextColor: input.placeholderTextColor
    property alias passwordCharacter: input.passwordCharacter
    // The caption above the box, which also names the field; none when empty.
    property string label
    property string iconName
    property string errorText
    property bool fieldEnabled: true
    // The border and icon colour while the field has the focus, the icon's otherwise, the eye's.
    property color focusColor: AppColors.primary
    property color iconColor: input.activeFocus ? focusColor : AppColors.fieldIcon
    property color eyeColor: AppColors.fieldIcon
    // Whether the focused row scrolls its view to show itself whole.
    property bool keepsInView: true
    // Hidden text with an eye button that shows it.
    property bool secret: false
    property bool revealed: false

    signal accepted()

    spacing: Metrics.spaceXs

    // The nearest enclosing Flickable, found when the field takes the focus.
    property Item scroller: null

    // Scrolls the nearest enclosing Flickable so that the whole row, message included, is in
    // view: a field reached with Tab below the fold would otherwise take typing unseen.
    function revealInView(): void {
        const view = row.scroller as Flickable
        if (!view || !row.keepsInView)
            return
        const top = row.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + row.height
        const margin = 16
        if (top - margin < view.contentY)
            view.contentY = Math.max(0, top - margin)
        else if (bottom + margin > view.contentY + view.height)
            view.contentY = Math.min(Math.max(0, view.contentHeight - view.height), bottom + margin - view.height)
    }

    function findScroller(): Flickable {
        for (let view = row.parent; view; view = view.parent) {
            const flickable = view as Flickable
            if (flickable)
                return flickable
        }
        return null
    }

    // The form may still be growing or the window still resizing when the focus arrives (the
    // password hints open under the first typed character, a message appears on submit), so
    // the focused row is revealed again whenever it or its view is laid out anew.
    onYChanged: if (input.activeFocus) row.revealInView()
    onHeightChanged: if (input.activeFocus) row.revealInView()
    Connections {
        target: row.scroller
        enabled: input.activeFocus
        function onHeightChanged() { row.revealInView() }
        function onContentHeightChanged() { row.revealInView() }
    }

    Label {
        visible: row.label !== ""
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
        border.color: input.activeFocus ? row.focusColor : (row.errorText !== "" ? AppColors.fieldError : UMTheme.fieldBorder)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Metrics.spaceLx
            anchors.rightMargin: Metrics.spaceS
            spacing: Metrics.spaceMl

            AppIcon {
                name: row.iconName
                color: row.iconColor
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
                selectByMouse: true
                echoMode: row.secret && !row.revealed ? TextInput.Password : TextInput.Normal
                Accessible.name: row.label
                onAccepted: row.accepted()
                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    row.scroller = row.findScroller()
                    row.revealInView()
                }
            }

            ToolButton {
                id: reveal
                objectName: "revealButton"
                visible: row.secret
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                // Reached with Tab; a click leaves the focus in the field.
                focusPolicy: Qt.TabFocus
                Accessible.name: row.revealed ? "Hide password" : "Show password"
                onClicked: row.revealed = !row.revealed

                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        // A crossed eye while the text is hidden, an open one while it shows.
                        name: row.revealed ? "eye" : "eyeOff"
                        color: row.eyeColor
                    }
                }
            }
        }
    }

    Label {
        objectName: "errorLabel"
        visible: row.errorText !== ""
        text: row.errorText
        textFormat: Text.PlainText
        color: AppColors.fieldError
        font.pixelSize: Metrics.fontS
        leftPadding: Metrics.spaceXs
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
}
