import QtQuick
import Ovik

// A card of a content list that opens what it shows (Tab reaches it, Return and Space open
// it), and that fades in once when first built, the later cards a little after the earlier
// ones. Its page sets `busy` while the card's own page or file is on its way.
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
    default property alias content: body.data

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
    }
}
