import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovik

// A card of a content list that opens what it shows (Tab reaches it, Return and Space open
// it), and that fades in once when first built, the later cards a little after the earlier
// ones. Its page sets `busy` while the card's own page or file is on its way.
// It shows, in a row: the item's picture (or symbol), its name over a line with an icon
// (none without `subtitleIcon`), then a pill and a chevron where the page asks for them.
CardButton {
    id: card

    // Its place in its list, which staggers the fade-in. A card that is a list's delegate sets
    // it from its own index: a delegate's `required property int index` is a property of its
    // own, which this type does not see.
    property int order: 0
    property int baseDuration: FolderTheme.cardFadeBaseMs
    property int stepDuration: 30
    property int maxSteps: 10
    property color borderColor: FolderTheme.cardBorder
    // A strip down the left edge in this colour; none while transparent.
    property color stripColor: "transparent"

    property string iconSource
    property string fallbackIcon: "folder"
    property alias iconBox: iconBox
    // The name shown, which may differ from the name read out (`text`).
    property string title: text
    property string titleName
    property alias titleFont: titleLabel.font
    property int titleLines: 1
    property real titleOpacity: 1
    property string subtitle
    property string subtitleName
    property string subtitleIcon
    property color subtitleIconColor: BrowsingTheme.granted
    property color subtitleColor: FolderTheme.textSecondary
    // The pill's text at the end of the row; no pill while empty.
    property string pill
    property color pillColor: FolderTheme.accent
    property bool chevron: false

    implicitHeight: body.childrenRect.height + 28
    focusRadius: Metrics.radiusXl
    opacity: 0

    // Fades the card in again: a list that reuses its cards calls it when one shows another row.
    function fadeIn(): void {
        fade.restart()
    }

    NumberAnimation {
        id: fade
        objectName: "cardFade"
        target: card
        property: "opacity"
        running: true
        from: 0
        to: 1
        duration: card.baseDuration + card.stepDuration * Math.min(Math.max(card.order, 0), card.maxSteps)
        easing.type: Easing.OutCubic
    }

    FolderCardDecoration {
        anchors.fill: parent
        borderColor: card.borderColor
    }

    // Kept clear of the rounded corners, which it would otherwise stick out of.
    Rectangle {
        visible: card.stripColor.a > 0
        x: 1
        y: Metrics.radiusXl
        width: 4
        height: Math.max(0, card.height - 2 * Metrics.radiusXl)
        radius: 2
        color: card.stripColor
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: Metrics.spaceLx

        RowLayout {
            width: parent.width
            spacing: Metrics.spaceL
            BrowsingIconBox {
                id: iconBox
                source: card.iconSource
                fallbackIcon: card.fallbackIcon
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Metrics.spaceXs
                Label {
                    id: titleLabel
                    objectName: card.titleName
                    Layout.fillWidth: true
                    opacity: card.titleOpacity
                    text: card.title
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: Metrics.fontL
                    color: FolderTheme.textPrimary
                    elide: Text.ElideRight
                    wrapMode: card.titleLines > 1 ? Text.Wrap : Text.NoWrap
                    maximumLineCount: card.titleLines
                }
                RowLayout {
                    visible: card.subtitleIcon !== ""
                    spacing: Metrics.spaceS
                    BrowsingIcon {
                        width: 14
                        height: 14
                        name: card.subtitleIcon
                        color: card.subtitleIconColor
                    }
                    Label {
                        objectName: card.subtitleName
                        Layout.fillWidth: true
                        text: card.subtitle
                        textFormat: Text.PlainText
                        color: card.subtitleColor
                        font.pixelSize: Metrics.fontSm
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle {
                visible: card.pill !== ""
                implicitWidth: pillLabel.implicitWidth + 20
                implicitHeight: 28
                radius: Metrics.radiusLx
                color: card.pillColor
                Label {
                    id: pillLabel
                    objectName: "cardPill"
                    anchors.centerIn: parent
                    text: card.pill
                    color: "white"
                    font.bold: true
                    font.pixelSize: Metrics.fontS
                }
            }
            BrowsingIcon {
                visible: card.chevron
                width: 20
                height: 20
                name: "chevronRight"
                color: FolderTheme.textSecondary
            }
        }
    }
}
