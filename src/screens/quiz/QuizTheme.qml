pragma Singleton
import QtQuick

// The colours and sizes of the quiz player's screens.
QtObject {
    readonly property color accent: "#00796B"
    readonly property color accentSoft: "#B2DFDB"
    readonly property color error: "#D32F2F"
    readonly property color textMuted: "#757575"
    readonly property color tileAnswered: "#43A047"
    readonly property color tileAttended: "#1E88E5"
    readonly property color tileNotVisited: "#9E9E9E"
    readonly property color submit: "#FB8C00"
    readonly property color drawing: "#F44336"
    // The question page: title bar, the left panel's three boxes, the choice tiles.
    readonly property color questionBar: "#BBDEFB"
    readonly property color questionBox: "#E3F2FD"
    readonly property color questionBoxBorder: "#90CAF9"
    readonly property color mediaBox: "#F5F5F5"
    readonly property color mediaBoxBorder: "#BDBDBD"
    readonly property color passageBox: "#FFF8E1"
    readonly property color passageBoxBorder: "#FFCA28"
    readonly property color choiceSelected: "#E3F2FD"
    readonly property color choiceSelectedBorder: "#42A5F5"
    readonly property color choiceBorder: "#E0E0E0"
    // The question page's texts: 87 % and 54 % black.
    readonly property color textPrimary: Qt.rgba(0, 0, 0, 0.87)
    readonly property color textSecondary: Qt.rgba(0, 0, 0, 0.54)
    // The number circle of an unselected choice.
    readonly property color numberCircle: "#EEEEEE"
    readonly property color numberCircleBorder: "#BDBDBD"
    // The inline video box: its control row, border and placeholder.
    readonly property color videoControls: "#212121"
    readonly property color videoBorder: "#9E9E9E"
    readonly property color videoPlaceholder: Qt.rgba(0, 0, 0, 0.87)
    // Surfaces and what is drawn on dark and light grounds.
    readonly property color surface: "#FFFFFF"
    readonly property color panelTint: Qt.rgba(1, 1, 1, 0.9)
    readonly property color onDark: "#FFFFFF"
    readonly property color onDarkSoft: Qt.rgba(1, 1, 1, 0.8)
    readonly property color onDarkSecondary: Qt.rgba(1, 1, 1, 0.7)
    readonly property color onDarkMuted: Qt.rgba(1, 1, 1, 0.54)
    readonly property color onLight: "#000000"
    readonly property color clear: "transparent"
    readonly property color cardBorder: "#BDBDBD"
    readonly property color tileBorder: "#000000"
    // Shadows: along the foot bar, under a choice tile.
    readonly property color edgeShadow: Qt.rgba(0, 0, 0, 0.08)
    readonly property color tileShadow: Qt.rgba(0, 0, 0, 0.06)
    // The video box: the full-screen button, the mark over the still, the progress track.
    readonly property color overlayButton: Qt.rgba(0, 0, 0, 0.55)
    readonly property color placeholderMark: Qt.rgba(1, 1, 1, 0.7)
    readonly property color accentTrack: Qt.rgba(0, 0.47, 0.42, 0.2)
    // The side of the loading page's round badge.
    readonly property int badgeSize: 96
}
