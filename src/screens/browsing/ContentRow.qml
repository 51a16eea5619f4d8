import QtQuick
import Ovik

// A row of a folder's content list: the card of one quiz set or file, and the gap under it.
// The page gives what the card shows; its place in its list names it and staggers its fade-in.
Item {
    id: row

    required property SectionSlot slot
    readonly property bool isQuiz: slot.sectionIndex === 0
    property alias text: card.text
    property alias iconSource: card.iconSource
    property alias subtitle: card.subtitle
    property alias subtitleIcon: card.subtitleIcon
    property alias pill: card.pill
    property alias busy: card.busy

    signal activated()

    height: card.height + Metrics.spaceL

    BrowsingCard {
        id: card
        width: parent.width
        objectName: (row.isQuiz ? "quizSetCard_" : "fileCard_") + row.slot.sectionRow
        order: row.slot.sectionRow
        fallbackIcon: row.isQuiz ? "quiz" : "file"
        titleName: "cardTitle"
        subtitleName: "cardSubtitle"
        onActivated: row.activated()
    }
}
