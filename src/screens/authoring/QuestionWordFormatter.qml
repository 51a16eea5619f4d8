pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// Formats a text word by word: each word is a chip; a tap toggles bold, a long press
// underline and a double tap italic for exactly that word's range. From the keyboard,
// Space and Return are the tap (held, the long press) and B, U and I toggle at once. It
// keeps nothing: every toggle is reported and the host hands the new formatting back.
Rectangle {
    id: formatter

    property string label
    property string text
    property wordFormattingRanges ranges

    signal toggled(string kind, int start, int end)
    signal cleared()

    readonly property var tokens: QuestionFormatting.tokens(text, ranges)

    visible: tokens.length > 0
    implicitHeight: visible ? column.implicitHeight + 24 : 0
    radius: Metrics.radiusL
    color: Metrics.tint(AuthoringTheme.accent, 0.04)
    border.width: 1
    border.color: AuthoringTheme.border

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Metrics.spaceL
        spacing: Metrics.spaceMl

        RowLayout {
            Layout.fillWidth: true
            spacing: Metrics.spaceS
            AppIcon {
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                name: "textFormat"
                color: AuthoringTheme.textMuted
            }
            Label {
                Layout.fillWidth: true
                text: formatter.label
                textFormat: Text.PlainText
                font.pixelSize: Metrics.fontXs
                font.weight: Font.Bold
                font.letterSpacing: 0.8
                color: AuthoringTheme.textMuted
                elide: Text.ElideRight
            }
            CardButton {
                id: clearAll
                objectName: "clearFormatting"
                visible: !formatter.ranges.isEmpty
                text: "Clear all"
                focusRadius: Metrics.radiusS
                onActivated: formatter.cleared()
                contentItem: Label {
                    text: clearAll.text
                    font.pixelSize: Metrics.fontS
                    font.weight: Font.DemiBold
                    color: AuthoringTheme.red
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: Metrics.spaceL
            Legend { glyph: "bold"; label: "Tap = Bold"; tint: AuthoringTheme.text }
            Legend { glyph: "underline"; label: "Long press = Underline"; tint: AuthoringTheme.accent }
            Legend { glyph: "italic"; label: "Double tap = Italic"; tint: AuthoringTheme.violet }
        }

        Flow {
            Layout.fillWidth: true
            spacing: Metrics.spaceS

            // By count, so that chips stay (and animate) while only their formatting changes.
            Repeater {
                model: formatter.tokens.length

                delegate: Chip {
                    required property int index
                    objectName: "formatChip" + index
                    token: formatter.tokens[index]
                    onTapped: formatter.tap(token.start, token.end)
                    onLongPressed: {
                        formatter.flushPendingTap()
                        formatter.toggled("underline", token.start, token.end)
                    }
                    onKeyToggled: kind => {
                        formatter.flushPendingTap()
                        formatter.toggled(kind, token.start, token.end)
                    }
                }
            }
        }
    }

    // A tap waits out the double-tap interval: a second tap on the same word within it is a
    // double tap (italic only); otherwise the first counts as a single tap (bold).
    property int pendingStart: -1
    property int pendingEnd: -1

    function tap(start: int, end: int): void {
        if (singleTap.running && pendingStart === start && pendingEnd === end) {
            singleTap.stop()
            pendingStart = -1
            toggled("italic", start, end)
            return
        }
        flushPendingTap()
        pendingStart = start
        pendingEnd = end
        singleTap.restart()
    }

    function flushPendingTap(): void {
        if (!singleTap.running)
            return
        singleTap.stop()
        const start = pendingStart
        pendingStart = -1
        toggled("bold", start, pendingEnd)
    }

    Timer {
        id: singleTap
        interval: Timings.doubleTapMs
        onTriggered: {
            const start = formatter.pendingStart
            formatter.pendingStart = -1
            formatter.toggled("bold", start, formatter.pendingEnd)
        }
    }

    component Legend: RowLayout {
        property string glyph
        property string label
        property color tint

        spacing: Metrics.spaceXs
        AppIcon {
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            name: parent.glyph
            color: parent.tint
        }
        Label {
            text: parent.label
            font.pixelSize: Metrics.fontXs
            color: AuthoringTheme.textMuted
        }
    }

    // One word.
    component Chip: CardButton {
        id: chip

        property var token

        signal tapped()
        signal longPressed()
        signal keyToggled(string kind)

        readonly property string look: token?.look ?? "plain"
        // The press in progress has been held long enough to count as a long press, and its
        // release is not a tap.
        property bool held: false

        text: token?.text ?? ""
        Accessible.description: "Bold: B or a tap, underline: U or a long press, italic: I or a double tap"
        implicitWidth: word.implicitWidth + 20
        implicitHeight: word.implicitHeight + 12
        focusRadius: Metrics.radiusM

        onPressedChanged: {
            if (pressed) {
                held = false
                holdTimer.restart()
            } else {
                holdTimer.stop()
            }
        }
        onActivated: {
            if (held)
                held = false
            else
                chip.tapped()
        }
        Keys.onPressed: event => {
            const kind = event.key === Qt.Key_B ? "bold" : event.key === Qt.Key_U ? "underline"
                       : event.key === Qt.Key_I ? "italic" : ""
            if (kind === "" || (event.modifiers & ~(Qt.ControlModifier | Qt.KeypadModifier)) !== 0)
                return
            event.accepted = true
            chip.keyToggled(kind)
        }

        Timer {
            id: holdTimer
            interval: Timings.longPressMs
            onTriggered: {
                chip.held = true
                chip.longPressed()
            }
        }

        background: Rectangle {
            radius: Metrics.radiusM
            color: chip.look === "boldItalic" || chip.look === "bold" ? Metrics.tint(AuthoringTheme.text, 0.06)
                 : chip.look === "underline" ? AuthoringTheme.accentPale
                 : chip.look === "italic" ? AuthoringTheme.violetPale : "white"
            border.width: 1
            border.color: chip.look === "boldItalic" ? Metrics.tint(AuthoringTheme.violet, 0.4)
                        : chip.look === "bold" ? Metrics.tint(AuthoringTheme.text, 0.25)
                        : chip.look === "underline" ? Metrics.tint(AuthoringTheme.accent, 0.35)
                        : chip.look === "italic" ? Metrics.tint(AuthoringTheme.violet, 0.35)
                        : AuthoringTheme.border
            Behavior on color { ColorAnimation { duration: 140 } }
            Behavior on border.color { ColorAnimation { duration: 140 } }
        }

        Item {
            anchors.fill: parent
            Text {
                id: word
                anchors.centerIn: parent
                text: chip.token?.text ?? ""
                textFormat: Text.PlainText
                font.pixelSize: Metrics.fontSm
                font.weight: chip.token?.bold ? 800 : Font.Normal
                font.italic: chip.token?.italic ?? false
                font.underline: chip.token?.underline ?? false
                color: chip.look === "underline" ? AuthoringTheme.accent
                     : chip.look === "italic" ? AuthoringTheme.violet : AuthoringTheme.text
            }
        }
    }
}
