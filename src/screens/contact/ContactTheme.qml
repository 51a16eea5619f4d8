pragma Singleton
import QtQuick

// Colours of the contact page: a teal bar and headline over white cards.
QtObject {
    readonly property color accent: "#00897B"
    readonly property color barText: "#FFFFFF"
    readonly property color intro: "#6B7490"
    readonly property color cardFill: "#FFFFFF"
    readonly property color cardHovered: "#F8FBFB"
    readonly property color cardPressed: "#EEF7F6"
    readonly property color cardBorder: "#E3E8F0"
    readonly property color cardTitle: "#1F2544"
    readonly property color cardValue: "#1E66D0"
    readonly property color copyIcon: "#8A93A6"
}
